// One press, one action. After a page button changed the screen, the presses
// of the next bounce time reach nothing: neither a page button nor the
// canvas. A double click is typically under 0.5 s apart; older hands press a
// little slower and a tremor adds a bounce, so the facts' BOUNCE_MS. A player
// who means a second press first reads the new screen, which takes longer.
//
// Also here: which keys press, which targets are the page's own controls,
// the key gate between those controls and the game, and the queue of page
// actions the game collects one per frame.

export function isPressKey(event) {
  return event.key === ' ' || event.key === 'Spacebar' || event.key === 'Enter';
}

export function isGuideKey(event) {
  return event.code === 'KeyI' || event.keyCode === 73;
}

// R, the desktop's key of the records on the menu.
export function isRecordsKey(event) {
  return event.code === 'KeyR' || event.keyCode === 82;
}

// A button, link or field of the page (not the canvas).
export function isPageControl(target, canvas) {
  return typeof Element === 'function' && target instanceof Element && target !== canvas &&
    !!target.closest('button, a, input, select, textarea');
}

const PRESSES = ['pointerdown', 'mousedown', 'touchstart', 'keydown'];
const RELEASES = ['pointerup', 'mouseup', 'touchend', 'click', 'dblclick', 'keypress', 'keyup'];

// The gate's rule, apart from any window: `now` gives milliseconds.
// decide(type, event) says whether the event is swallowed. A press
// swallowed takes its release and its click along.
export function createPressGate({ bounceMs, now }) {
  let quietUntil = 0;
  let eatRelease = false;
  return {
    bounceMs,
    startQuiet() {
      quietUntil = now() + bounceMs;
    },
    isQuiet() {
      return now() < quietUntil;
    },
    decide(type, event) {
      const isKey = type.startsWith('key');
      if (isKey && !isPressKey(event)) return false;
      if (PRESSES.includes(type)) {
        if (now() < quietUntil) {
          eatRelease = true;
          return true;
        }
        if (!isKey) eatRelease = false;
        return false;
      }
      if (now() < quietUntil || eatRelease) {
        if (type === 'click' || type === 'keyup') eatRelease = false;
        return true;
      }
      return false;
    },
  };
}

// The gate on the window: its listeners must be the first on the window, in
// the capture phase, so they run before every other one.
export function installPressGate(win, gate) {
  for (const type of [...PRESSES, ...RELEASES]) {
    win.addEventListener(type, (event) => {
      if (gate.decide(type, event)) {
        event.preventDefault();
        event.stopImmediatePropagation();
      }
    }, { capture: true, passive: false });
  }
}

// The game listens for keys on the whole window. A key meant for one of the
// page's own controls must not reach it as well: Space or Return on a
// focused button is that button's press (else one key press would act
// twice, and the game would also cancel the button's own action), and Tab
// always moves the focus between the page's controls (the game does not use
// it, and would otherwise keep the focus from leaving the canvas). Installed
// before the game's listeners, so it runs first.
export function installKeyGate(win, canvas) {
  const keyGate = (event) => {
    if (event.key === 'Tab' || (isPressKey(event) && isPageControl(event.target, canvas))) {
      event.stopImmediatePropagation();
    }
  };
  for (const type of ['keydown', 'keypress', 'keyup']) win.addEventListener(type, keyGate);
}

// Page actions ("start", "next", "menu", "choose:N") kept until the game
// collects them, one per frame. More than `max` waiting means the game is
// not running, and later ones are dropped.
export function createActionQueue(max) {
  const waiting = [];
  return {
    push(action) {
      if (!action || waiting.length >= max) return;
      waiting.push(action);
    },
    consume() {
      return waiting.length ? waiting.shift() : null;
    },
  };
}

// A key press handed to the game as if typed on the canvas (the menu's
// guide button gives the game its I key).
export function pressGameKey(canvas, key, code, keyCode) {
  for (const type of ['keydown', 'keyup']) {
    canvas.dispatchEvent(new KeyboardEvent(type, {
      key, code, keyCode, which: keyCode, bubbles: true, cancelable: true,
    }));
  }
}
