// Reading aloud ("읽어 주기") in the page: the browser's voice and the switch
// that turns it on.
//
// The voice (createVoice) speaks Korean through speechSynthesis. The game
// decides what is read and when, and hands the texts over through
// globalThis.__larnivoSpeech: say(parts) and stop() (installSpeechBridge).
// The switch (createSpeechSwitch) is the menu's "읽어 주기" button and the
// play screen's "다시 듣기": it checks for a Korean voice, says that reading
// is on inside the player's own press (tablets let a page speak only from a
// touch), keeps the choice in localStorage and tells the game with the page
// actions "speech:on", "speech:off" and "speech:repeat".

// Where the choice is kept on this device: "on" or "off".
export const SPEECH_KEY = 'larnivo_speech';
// A little slower than the voices' own pace (1), for older ears.
export const SPEECH_RATE = 0.9;
// The pause between two parts (the question and each answer), in ms.
export const PAUSE_MS = 400;
// How long a press on the switch waits for the browser's list of voices
// when it has not arrived yet (some browsers fill it only on request).
export const VOICE_WAIT_MS = 2500;

// "ko", "ko-KR", "ko_KR", "KO-kr": a Korean voice.
export const isKoreanVoice = (voice) => !!voice && typeof voice.lang === 'string' && /^ko(?:[-_]|$)/i.test(voice.lang);

// The Korean voice to read with: one the device has itself (it works without
// a connection and starts at once) before one of a service on the network,
// then the browser's default before the rest, in the list's order.
export function pickKoreanVoice(voices) {
  const korean = Array.from(voices || []).filter(isKoreanVoice);
  const rank = (v) => (v.localService ? 0 : 2) + (v.default ? 0 : 1);
  return korean.reduce((best, v) => (best === null || rank(v) < rank(best) ? v : best), null);
}

// The voice. `synth`: the browser's speechSynthesis (null where there is
// none); `Utterance`: its SpeechSynthesisUtterance. Each part is an
// utterance of its own, the next started PAUSE_MS after the one before has
// ended: joining the parts with commas would leave the pause to each
// engine (some run a list of single words together), and queueing them all
// at once gives no pause at all on some. A new say() or stop() ends the
// chain where it is.
export function createVoice({
  synth, Utterance, rate = SPEECH_RATE, pauseMs = PAUSE_MS,
  setTimer = (fn, ms) => setTimeout(fn, ms), clearTimer = (id) => clearTimeout(id),
}) {
  const usable = !!synth && typeof synth.speak === 'function' && typeof Utterance === 'function';
  let voice = null;
  let known = false;        // the browser's list of voices has arrived
  let chain = 0;            // the say() being read; a stopped one is left behind
  let timer = 0;
  let speaking = null;      // the utterance being read, kept from the garbage collector
  const waiting = new Set();

  function readVoices() {
    if (!usable || typeof synth.getVoices !== 'function') return;
    let list = [];
    try {
      list = synth.getVoices() || [];
    } catch {
      list = [];
    }
    if (list.length) known = true;
    voice = pickKoreanVoice(list);
  }

  function voicesChanged() {
    known = true;
    readVoices();
    for (const done of [...waiting]) done();
  }

  if (usable) {
    if (typeof synth.addEventListener === 'function') synth.addEventListener('voiceschanged', voicesChanged);
    else synth.onvoiceschanged = voicesChanged;
  }
  // Asking for the list is what makes some browsers start filling it.
  readVoices();

  function speakPart(parts, index, own) {
    if (own !== chain || index >= parts.length) {
      if (own === chain) speaking = null;
      return;
    }
    const utterance = new Utterance(parts[index]);
    utterance.lang = 'ko-KR';
    if (voice) utterance.voice = voice;
    utterance.rate = rate;
    let ended = false;
    const next = () => {
      if (ended) return;
      ended = true;
      if (own !== chain) return;
      timer = setTimer(() => {
        timer = 0;
        speakPart(parts, index + 1, own);
      }, pauseMs);
    };
    utterance.onend = next;
    utterance.onerror = (event) => {
      const error = event && event.error;
      if (error !== 'interrupted' && error !== 'canceled') console.warn('larnivo: the voice failed', error);
      next();
    };
    speaking = utterance;
    synth.speak(utterance);
  }

  // Silences what this page has the voice read; the same twice as once,
  // and nothing at all when nothing is being read.
  function stop() {
    chain += 1;
    const busy = speaking !== null || timer !== 0;
    if (timer) clearTimer(timer);
    timer = 0;
    speaking = null;
    if (usable && (busy || synth.speaking || synth.pending)) synth.cancel();
  }

  return {
    // The Korean voice the device has, or null (also while the list of
    // voices has not arrived: see known()).
    korean() {
      readVoices();
      return voice;
    },
    known() {
      if (!known) readVoices();
      return known || !usable;
    },
    // Resolves to the Korean voice or null once the list has arrived, or
    // after `ms` at the latest.
    whenKnown(ms = VOICE_WAIT_MS) {
      if (this.known()) return Promise.resolve(voice);
      return new Promise((resolve) => {
        let id = 0;
        const done = () => {
          waiting.delete(done);
          clearTimer(id);
          resolve(voice);
        };
        waiting.add(done);
        id = setTimer(done, ms);
      });
    },
    // Reads the texts in order with a pause between them, cutting off what
    // is being read.
    say(parts) {
      const texts = Array.from(parts || []).map((p) => (p == null ? '' : String(p).trim())).filter(Boolean);
      stop();
      if (!usable || !texts.length) return;
      // A voice paused by the system (a tab put away on some tablets) would
      // keep every new utterance waiting.
      if (synth.paused && typeof synth.resume === 'function') synth.resume();
      speakPart(texts, 0, chain);
    },
    stop,
    get speaking() {
      return speaking !== null;
    },
  };
}

// The game's way to the voice: globalThis.__larnivoSpeech. The game calls
// it only while reading is on; the page checks too, so that with the
// switch off nothing is ever said.
export function installSpeechBridge(win, voice, isOn) {
  win.__larnivoSpeech = Object.freeze({
    say(parts) {
      if (isOn()) voice.say(parts);
    },
    stop() {
      voice.stop();
    },
  });
}

// S, the desktop's key of the switch on the menu (and of 다시 듣기 in play,
// which the game takes itself).
export function isSpeechKey(event) {
  return event.code === 'KeyS' || event.key === 's' || event.key === 'S';
}

function readChoice(storage) {
  try {
    return storage().getItem(SPEECH_KEY) === 'on';
  } catch {
    return false;
  }
}

function keepChoice(storage, on) {
  try {
    storage().setItem(SPEECH_KEY, on ? 'on' : 'off');
  } catch {
    // storage refused (private mode, full): the switch works for this visit
  }
}

// The switch. `elements`: toggle (the menu's button), state (its visible
// word, 켬/끔), note (the menu's live line for its messages), repeat (the
// play screen's 다시 듣기). `send(action)` queues a page action for the
// game; `gameRuns()` says whether the game collects them yet (else
// gameStarted() sends the choice later). `text` looks up the page's texts.
// `bounceMs`: a second press on either button this soon after the first is
// the same press (a tremor, a double click) and does nothing.
// `onRepeatPress(event)` follows each press on 다시 듣기 (main.js gives the
// keyboard back to the game after a pointer's press).
export function createSpeechSwitch({
  voice, elements, storage, text, send, gameRuns, bounceMs, now = () => performance.now(), onRepeatPress = () => {},
}) {
  const { toggle, state, note, repeat } = elements;
  let on = readChoice(storage);
  let checking = null;   // a press waiting for the list of voices: its token
  let playing = false;
  let lastToggle = -Infinity;
  let lastRepeat = -Infinity;

  function setNote(message) {
    if (note.textContent !== message) note.textContent = message;
  }

  function show() {
    const pressed = on || checking !== null;
    toggle.setAttribute('aria-pressed', pressed ? 'true' : 'false');
    toggle.classList.toggle('is-on', pressed);
    state.textContent = text(pressed ? 'page_speech_state_on' : 'page_speech_state_off');
    repeat.hidden = !(on && playing);
  }

  // No Korean voice: the switch stays (or goes back) off, and the menu
  // says why. The kept choice stays, for a voice installed later.
  function noVoice() {
    const wasOn = on;
    on = false;
    checking = null;
    voice.stop();
    if (wasOn && gameRuns()) send('speech:off');
    setNote(text('page_speech_no_voice'));
    show();
  }

  function turnOn() {
    const found = voice.korean();
    if (!found && voice.known()) {
      noVoice();
      return;
    }
    // Said inside the press: a tablet lets a page speak only from a touch.
    voice.say([text('page_speech_turned_on')]);
    if (found) {
      commitOn();
      return;
    }
    // The browser has not listed its voices yet: the switch shows on while
    // the list comes, and is kept only with a Korean voice in it.
    const token = {};
    checking = token;
    setNote(text('page_speech_checking'));
    show();
    voice.whenKnown().then((korean) => {
      if (checking !== token) return;
      checking = null;
      if (korean) commitOn();
      else noVoice();
    });
  }

  function commitOn() {
    on = true;
    keepChoice(storage, true);
    if (gameRuns()) send('speech:on');
    setNote(text('page_speech_turned_on'));
    show();
  }

  function turnOff() {
    const wasOn = on;
    on = false;
    checking = null;
    voice.stop();
    keepChoice(storage, false);
    if (wasOn && gameRuns()) send('speech:off');
    setNote(text('page_speech_turned_off'));
    show();
  }

  function press() {
    const t = now();
    if (t - lastToggle < bounceMs) return;
    lastToggle = t;
    if (on || checking !== null) turnOff();
    else turnOn();
  }

  toggle.addEventListener('click', press);

  // `onPress` follows every press on it, the second of a double press too
  // (which asks nothing of the game).
  repeat.addEventListener('click', (event) => {
    const t = now();
    if (on && playing && t - lastRepeat >= bounceMs) {
      lastRepeat = t;
      send('speech:repeat');
    }
    onRepeatPress(event);
  });

  // A choice kept from an earlier visit: the switch shows it at once; the
  // voice is checked once the list of voices has arrived.
  if (on) {
    voice.whenKnown().then((korean) => {
      if (on && !korean) noVoice();
    });
  }
  setNote('');
  show();

  return {
    get on() {
      return on;
    },
    // The switch's key (S) on the menu: the same as a press on it.
    press,
    // The game's first state: the choice goes to the game before any press
    // kept while it loaded.
    gameStarted() {
      if (on) send('speech:on');
    },
    // Whether the play screen shows (the 다시 듣기 button goes with it).
    setPlaying(value) {
      // The menu's message is of the moment it was pressed.
      if (value && !playing) setNote('');
      playing = !!value;
      show();
    },
    // Back to the menu from play: the reading stops (the game stops it
    // as well; stopping twice is the same as once).
    leftPlay() {
      voice.stop();
    },
    // The kept choice changed under the switch (another player chose
    // theirs): the switch and the game follow it, without a word.
    adopt() {
      const want = readChoice(storage);
      checking = null;
      if (want !== on) {
        on = want;
        if (!on) voice.stop();
        if (gameRuns()) send(on ? 'speech:on' : 'speech:off');
        if (on) {
          voice.whenKnown().then((korean) => {
            if (on && !korean) noVoice();
          });
        }
      }
      setNote('');
      show();
    },
  };
}
