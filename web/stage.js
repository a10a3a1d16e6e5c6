// Where the canvas is shown. It fills as much of the window as it can at the
// game's proportions, below the storage warning when one shows; the rest is
// background. --s scales every box given in the game's screen pixels. Where
// the answers would be too small to press, the page asks to turn the device
// instead. The style sheet places the stage the same way before this runs,
// so nothing moves when the page's script or the game arrives.
//
// window.__viltaCanvasMetrics: the canvas as displayed and the pointer of the
// latest press, all in client coordinates, which the game uses to place taps.

// Answers smaller than this (CSS pixels) are too small for a finger.
export const MIN_TARGET_PX = 44;

// The stage's box for a window of vw x vh with `topInset` pixels taken at the
// top: whole pixels, centred.
export function fitBox({ vw, vh, topInset, width: screenWidth, height: screenHeight }) {
  const room = Math.max(1, vh - topInset);
  const scale = Math.min(vw / screenWidth, room / screenHeight);
  const width = Math.max(1, Math.floor(screenWidth * scale));
  const height = Math.max(1, Math.round(width * screenHeight / screenWidth));
  return {
    width,
    height,
    left: Math.floor((vw - width) / 2),
    top: topInset + Math.floor((room - height) / 2),
    scale: width / screenWidth,
  };
}

// `answerHeight`: the smallest answer of the latest state in screen pixels,
// until a state says otherwise. `onTurnBack` runs when the window has become
// wide enough again.
export function createStage({ win, elements, screen, answerHeight, onTurnBack }) {
  const { app, stage, canvas, rotate, storageWarning } = elements;
  const doc = win.document;
  let smallestAnswer = answerHeight;
  let lastPress = null;

  const viewport = () => ({
    vw: doc.documentElement.clientWidth || win.innerWidth,
    vh: doc.documentElement.clientHeight || win.innerHeight,
  });

  function updateMetrics(clientX, clientY) {
    if (typeof clientX === 'number' && typeof clientY === 'number') lastPress = { x: clientX, y: clientY };
    const r = canvas.getBoundingClientRect();
    const { vw, vh } = viewport();
    const metrics = { left: r.left, top: r.top, width: r.width, height: r.height, viewportWidth: vw, viewportHeight: vh };
    if (lastPress) {
      metrics.clientX = lastPress.x;
      metrics.clientY = lastPress.y;
    }
    // Replaced as a whole, so the game never reads a half-updated object.
    win.__viltaCanvasMetrics = metrics;
  }

  function fit() {
    const { vw, vh } = viewport();
    const topInset = storageWarning.hidden ? 0 : storageWarning.offsetHeight;
    doc.documentElement.style.setProperty('--warning-height', topInset + 'px');
    const box = fitBox({ vw, vh, topInset, width: screen.width, height: screen.height });
    stage.style.width = box.width + 'px';
    stage.style.height = box.height + 'px';
    stage.style.left = box.left + 'px';
    stage.style.top = box.top + 'px';
    stage.style.setProperty('--s', String(box.scale));
    const tooSmall = smallestAnswer * box.scale < MIN_TARGET_PX;
    if (rotate.hidden === tooSmall) {
      rotate.hidden = !tooSmall;
      app.inert = tooSmall;
      if (!tooSmall && onTurnBack) onTurnBack();
    }
    updateMetrics();
  }

  function focusCanvas() {
    if (doc.activeElement !== canvas) canvas.focus({ preventScroll: true });
  }

  return {
    fit,
    updateMetrics,
    focusCanvas,
    setAnswerHeight(height) {
      if (!height || height === smallestAnswer) return;
      smallestAnswer = height;
      fit();
    },
  };
}

// Registered on the window in the capture phase, so they run before the
// game's own listeners on the canvas: the metrics are current when the game
// handles the press.
export function followPresses(win, canvas, stage) {
  win.addEventListener('pointerdown', (event) => {
    if (event.target !== canvas) return;
    stage.updateMetrics(event.clientX, event.clientY);
    stage.focusCanvas();
  }, true);
  win.addEventListener('touchstart', (event) => {
    if (event.target !== canvas || !event.changedTouches.length) return;
    const touch = event.changedTouches[0];
    stage.updateMetrics(touch.clientX, touch.clientY);
  }, { capture: true, passive: true });
  win.addEventListener('resize', stage.fit);
  win.addEventListener('orientationchange', stage.fit);
}
