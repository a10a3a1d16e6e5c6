// Draws one state of the game over the canvas: the status bar, the texts of
// the board (the answers as buttons), the message after an answer, the
// dialogs, and where the keyboard focus goes. Every text from the game is
// set as text.
//
// What changed from one state to the next is told by ONE tracker
// (createTransitionTracker): the page's drawing and its keeping of the open
// game both read its report, so they never disagree about an answer.

import { setText } from './texts.js';

// The game's open session as the state hands it over.
export function sessionOf(state) {
  const s = state && typeof state.session === 'object' && state.session ? state.session : {};
  const count = (v) => (Number.isFinite(Number(v)) ? Math.max(0, Math.floor(Number(v))) : 0);
  return {
    open: s.open === true,
    correct: count(s.correct),
    wrong: count(s.wrong),
    startedAt: typeof s.startedAt === 'string' ? s.startedAt : '',
  };
}

// What of a state the page follows from one state to the next.
function summary(state) {
  const modalVisible = !!state.modalVisible;
  const blocks = Array.isArray(state.contentBlocks) ? state.contentBlocks : [];
  const prompt = state.hudVisible && blocks[0] ? String(blocks[0].text || '') : '';
  const where = (state.leftLines || []).join(', ');
  return {
    menu: !!state.menuVisible,
    hud: !!state.hudVisible,
    modalKey: modalVisible
      ? [state.modalKicker, state.modalTitle, state.primaryAction, state.secondaryAction].join('\u0001') : null,
    modalKicker: modalVisible ? String(state.modalKicker || '') : '',
    toast: String(state.toastText || ''),
    question: prompt ? where + '\u0001' + prompt : '',
    questionText: prompt ? where + '. ' + prompt : '',
    session: sessionOf(state),
  };
}

// Follows the states and reports, for each, what changed since the one
// before: the layers that opened or closed, a new message and whether it
// says a right answer (the session's right answers rose since the last
// state without a message), a new question, and the open game's
// beginning, counts and end.
export function createTransitionTracker() {
  let prev = {
    menu: null, hud: false, modalKey: null, modalKicker: '', toast: '', question: '', questionText: '',
    session: sessionOf(null),
  };
  // The session's counts at the latest state without a message.
  let beforeMessage = prev.session;
  return {
    step(state) {
      const now = summary(state);
      const was = prev;
      const newToast = now.toast !== '' && now.toast !== was.toast;
      const report = {
        was,
        now,
        newToast,
        toastRight: newToast && now.session.correct > beforeMessage.correct,
        questionChanged: now.question !== was.question,
        gameOpened: now.session.open && (!was.session.open || now.session.startedAt !== was.session.startedAt),
        gameClosed: was.session.open && !now.session.open,
        countsChanged: now.session.open &&
          (now.session.correct !== was.session.correct || now.session.wrong !== was.session.wrong),
      };
      if (!now.toast) beforeMessage = now.session;
      prev = now;
      return report;
    },
  };
}

function number(value, fallback) {
  const n = Number(value);
  return Number.isFinite(n) ? n : fallback;
}

const HEX = /^#[0-9a-fA-F]{6}$/;
const colour = (value) => (typeof value === 'string' && HEX.test(value) ? value : '');

function setLines(container, lines, tag) {
  const doc = container.ownerDocument;
  container.replaceChildren();
  for (const line of Array.isArray(lines) ? lines : []) {
    const item = doc.createElement(tag);
    setText(item, line);
    container.appendChild(item);
  }
}

function setIfChanged(element, attribute, value) {
  if (element.getAttribute(attribute) !== value) element.setAttribute(attribute, value);
}

// `elements`: the page's elements by name; `stage`: from stage.js;
// `actions`: the queue of press_gate.js, which takes the answers' presses;
// `gate`: the press gate, started when a dialog's button changes the screen.
export function createStateDrawer({ elements, stage, actions, gate }) {
  const e = elements;
  const doc = e.blocks.ownerDocument;

  // The board's boxes: the first is the question, the others the answers.
  // The elements stay from one state to the next and only what changed is
  // set, so a screen reader's place on an answer is not lost.
  function drawBlocks(list, focusIndex) {
    list = Array.isArray(list) ? list : [];
    let minAnswer = 0;
    list.forEach((block, i) => {
      const isAnswer = i > 0;
      const tag = isAnswer ? 'BUTTON' : 'DIV';
      let box = e.blocks.children[i];
      if (!box || box.tagName !== tag) {
        const fresh = doc.createElement(tag);
        if (isAnswer) {
          fresh.type = 'button';
          fresh.tabIndex = -1;
          fresh.className = 'block block-answer';
          fresh.addEventListener('click', () => {
            const index = Array.prototype.indexOf.call(e.blocks.children, fresh) - 1;
            if (index >= 0) actions.push('choose:' + index);
          });
        } else {
          fresh.className = 'block block-prompt';
        }
        if (box) e.blocks.replaceChild(fresh, box); else e.blocks.appendChild(fresh);
        box = fresh;
      }
      const style = box.style;
      style.setProperty('--x', number(block.x, 0));
      style.setProperty('--y', number(block.y, 0));
      style.setProperty('--w', number(block.w, 0));
      style.setProperty('--h', number(block.h, 0));
      style.setProperty('--fs', number(block.fontSize, 34));
      style.setProperty('--px', number(block.paddingX, 0));
      style.setProperty('--py', number(block.paddingY, 0));
      style.fontWeight = String(number(block.fontWeight, 800));
      style.lineHeight = String(number(block.lineHeight, 1.2));
      style.color = colour(block.color);
      style.background = colour(block.bgColor);
      style.border = colour(block.borderColor) ? '2px solid ' + block.borderColor : '';
      const text = block.text == null ? '' : String(block.text);
      if (box.textContent !== text) box.textContent = text;
      if (isAnswer) {
        // The answer under the game's focus ring; without a focus index in
        // the state, none is marked.
        setIfChanged(box, 'aria-pressed', typeof focusIndex === 'number' && focusIndex === i - 1 ? 'true' : 'false');
        const h = number(block.h, 0);
        if (h > 0) minAnswer = minAnswer ? Math.min(minAnswer, h) : h;
      }
    });
    while (e.blocks.children.length > list.length) e.blocks.lastChild.remove();
    stage.setAnswerHeight(minAnswer);
  }

  function drawHud(state) {
    e.hud.hidden = !state.hudVisible;
    setLines(e.hudLeft, state.leftLines, 'div');
    setText(e.hudCenter, state.centerLine);
    setLines(e.hudRight, state.rightLines, 'div');
  }

  // The message says itself whether the answer was right; its colour
  // follows the tracker's word on it.
  function drawToast(change) {
    const text = change.now.toast;
    if (!text) {
      e.toast.hidden = true;
      setText(e.toast, '');
      return;
    }
    if (change.newToast) {
      e.toast.classList.toggle('is-right', change.toastRight);
      e.toast.classList.toggle('is-wrong', !change.toastRight);
      setText(e.toast, text);
    }
    e.toast.hidden = false;
  }

  function drawModal(state) {
    const visible = !!state.modalVisible;
    e.modal.hidden = !visible;
    if (!visible) return;
    const isGuide = state.modalKicker === 'GUIDE';
    e.modal.classList.toggle('is-complete', !isGuide);
    setText(e.modalKicker, state.modalKicker);
    // The kickers are English words in a Korean page.
    if (/^[\x20-\x7e]+$/.test(state.modalKicker || '')) e.modalKicker.setAttribute('lang', 'en');
    else e.modalKicker.removeAttribute('lang');
    setText(e.modalTitle, state.modalTitle);
    setText(e.modalBody, state.modalBody);
    setLines(e.modalLines, state.modalLines, 'li');
    e.modalLines.hidden = !(state.modalLines && state.modalLines.length);
    e.guideText.hidden = !isGuide;
    for (const [button, action, label] of [[e.modalPrimary, state.primaryAction, state.primaryLabel],
      [e.modalSecondary, state.secondaryAction, state.secondaryLabel]]) {
      button.hidden = !(action && label);
      button.dataset.action = action || '';
      setText(button, label || '');
    }
  }

  // Moves the keyboard focus into a dialog when one opens, back onto the
  // button that opened the guide when the guide closes, onto the start
  // button when the game comes back to the menu, and onto the canvas when
  // play resumes from a layer that held the focus. The first menu takes no
  // focus: Space there starts the game as it is, and Tab finds the start
  // button first.
  function moveFocus(state, change, active) {
    const { was, now } = change;
    const inClosedLayer = active && active !== doc.body &&
      ((!state.modalVisible && e.modal.contains(active)) || (!state.menuVisible && e.menu.contains(active)));
    if (now.modalKey && now.modalKey !== was.modalKey) {
      (e.modalPrimary.hidden ? e.modalSecondary : e.modalPrimary).focus({ preventScroll: true });
    } else if (state.menuVisible && was.menu === false) {
      (was.modalKicker === 'GUIDE' ? e.guideButton : e.startButton).focus({ preventScroll: true });
    } else if (state.hudVisible && inClosedLayer) {
      stage.focusCanvas();
    }
  }

  // The dialogs' buttons queue their actions for the game.
  for (const button of [e.modalPrimary, e.modalSecondary]) {
    button.addEventListener('click', () => {
      actions.push(button.dataset.action || '');
      gate.startQuiet();
    });
  }

  return {
    // `active`: the focused element, read before any layer was hidden
    // (which would drop the focus from it).
    draw(state, change, active) {
      e.menu.hidden = !state.menuVisible;
      drawHud(state);
      drawBlocks(state.hudVisible ? state.contentBlocks : [], state.focusIndex);
      // The question is read out when it changes (not at every state, which
      // also comes with each move of the focus ring).
      if (change.questionChanged) setText(e.questionLive, change.now.questionText);
      drawToast(change);
      drawModal(state);
      // The menu and the dialogs cover the canvas and take every press on
      // it; the keyboard's Tab passes it by as well.
      e.stage.setAttribute('aria-hidden', state.blockPointer ? 'true' : 'false');
      e.canvas.tabIndex = state.blockPointer ? -1 : 0;
      moveFocus(state, change, active);
    },
  };
}
