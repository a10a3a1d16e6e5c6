// A stand-in for the browser's speechSynthesis, installed before the page's
// own script (page.addInitScript(SPEECH_STAND_IN, options)). It records what
// the page asks of it and "speaks" each utterance for `speakMs`, then ends it
// as a browser does; cancel() ends the utterance being read with the error
// "interrupted" and those waiting with "canceled".
//
// options: voices, the list getVoices() gives (plain objects with name,
// lang, localService, default); late, the list arrives only when the test
// calls window.__voicesArrive(list) (or never); api: false, the browser has
// no speechSynthesis at all.
//
// window.__speech: { spoken: [{ text, lang, rate, voice, event, at }],
// log: ['speak:TEXT' | 'cancel' ...] }. `event` is the type of the event being
// handled when speak() was called ('click' inside a press), `at` its time.
// window.__speechHoldText = TEXT: an utterance of that text does not end by
// itself, only by cancel().
export const SPEECH_STAND_IN = ({ voices = [], late = false, api = true, speakMs = 120 } = {}) => {
  const record = { spoken: [], log: [] };
  window.__speech = record;
  if (!api) {
    delete window.speechSynthesis;
    delete window.SpeechSynthesisUtterance;
    Object.defineProperty(window, 'speechSynthesis', { configurable: true, value: undefined });
    Object.defineProperty(window, 'SpeechSynthesisUtterance', { configurable: true, value: undefined });
    return;
  }
  let list = late ? [] : voices;
  const changed = new Set();
  class Utterance extends EventTarget {
    constructor(text) {
      super();
      this.text = String(text);
      this.lang = '';
      this.voice = null;
      this.rate = 1;
      this.pitch = 1;
      this.volume = 1;
      this.onend = null;
      this.onerror = null;
      this.onstart = null;
    }
  }
  const fire = (u, type, error) => {
    const event = new Event(type);
    if (error) event.error = error;
    event.utterance = u;
    if (typeof u['on' + type] === 'function') u['on' + type](event);
    u.dispatchEvent(event);
  };
  let current = null;
  let timer = 0;
  const queue = [];
  const synth = {
    get speaking() { return current !== null; },
    get pending() { return queue.length > 0; },
    paused: false,
    getVoices: () => list.slice(),
    speak(u) {
      record.log.push('speak:' + u.text);
      queue.push(u);
      if (!current) next();
    },
    cancel() {
      record.log.push('cancel');
      clearTimeout(timer);
      const was = current;
      const waiting = queue.splice(0);
      current = null;
      if (was) fire(was, 'error', 'interrupted');
      for (const u of waiting) fire(u, 'error', 'canceled');
    },
    pause() { this.paused = true; },
    resume() { this.paused = false; },
    addEventListener(type, fn) { if (type === 'voiceschanged') changed.add(fn); },
    removeEventListener(type, fn) { changed.delete(fn); },
    onvoiceschanged: null,
  };
  function next() {
    current = queue.shift() || null;
    if (!current) return;
    const u = current;
    record.spoken.push({
      text: u.text, lang: u.lang, rate: u.rate, voice: u.voice ? u.voice.name : null,
      event: window.event ? window.event.type : null, at: performance.now(),
    });
    timer = setTimeout(() => {
      if (current !== u) return;
      // A test that needs reading still going at some moment names the
      // text to hold: it is "read" until cancel() ends it.
      if (window.__speechHoldText === u.text) return;
      current = null;
      fire(u, 'end');
      next();
    }, speakMs);
  }
  window.__voicesArrive = (voicesNow) => {
    list = voicesNow;
    for (const fn of changed) fn(new Event('voiceschanged'));
    if (typeof synth.onvoiceschanged === 'function') synth.onvoiceschanged(new Event('voiceschanged'));
  };
  Object.defineProperty(window, 'speechSynthesis', { configurable: true, value: synth });
  Object.defineProperty(window, 'SpeechSynthesisUtterance', { configurable: true, value: Utterance });
};
