// New versions. The service worker (sw.js) keeps the site for visits without
// network. A new version waits beside the running one; the menu says so and
// offers to open it (never during a game, which a reload would end).

// `menuShown()` says whether the menu is in sight now.
export function createUpdates({ win, elements, menuShown }) {
  const { updateNote, updateButton } = elements;
  const nav = win.navigator;
  let waiting = null;

  function show() {
    updateNote.hidden = !waiting;
  }

  function watch(registration) {
    const note = () => {
      if (registration.waiting && nav.serviceWorker.controller) {
        waiting = registration.waiting;
        if (menuShown()) show();
      }
    };
    note();
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') note();
      });
    });
  }

  updateButton.addEventListener('click', () => {
    if (!waiting) return;
    let reloaded = false;
    nav.serviceWorker.addEventListener('controllerchange', () => {
      if (reloaded) return;
      reloaded = true;
      win.location.reload();
    });
    waiting.postMessage({ type: 'activate-new-version' });
  });

  return {
    show,
    // Registered once the game runs, when every file has arrived: the
    // worker then keeps them from the browser's cache instead of a second
    // download competing with the first.
    register() {
      if (!('serviceWorker' in nav) || !win.isSecureContext) return;
      // (A browser that keeps workers out answers with no registration.)
      nav.serviceWorker.register('sw.js').then((registration) => registration && watch(registration), (error) => {
        console.warn('larnivo: no offline copy', error);
      });
    },
  };
}
