// Stands in for the overview dialog "모두의 기록" until it lands in this
// branch: the care worker's screen (players.js, through main.js) opens it
// with createOverviewView({ document, texts, titles, source }).open(), where
// source = { players: () => Promise<[{id, name, created_at}]>,
//            rows: (id, sessionFile) => Promise<[[twelve fields]]> }
// (id null: the guest's rows). This stand-in opens nothing.
export function createOverviewView() {
  return {
    open() {},
    close() {},
    get isOpen() { return false; },
  };
}
