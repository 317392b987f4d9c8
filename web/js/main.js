// Wires the page: the stream of states and log lines to the desktop and the side panel, the
// modifier toggles, the zoom and the side panel's button, the state line under the title, the
// first visit's hint, the footer that says what the last command did (here or in another page),
// where the keyboard goes when what had it goes away, and the overlay shown while the simulator
// is stopped.

import { follow, onAnswer } from './api.js';
import { Desktop } from './desktop.js';
import { FocusKeeper } from './focus.js';
import { forwardShortcuts } from './keys.js';
import { OtherPages } from './pages.js';
import { Panel } from './panel.js';
import {
  countdownWords, describeAnswer, describeState, hintWords, rememberAppNames, waitingWords,
} from './words.js';

// The on-screen modifier keys: each stays down for the next click, as a sticky key does.
class ModifierToggles {
  constructor(root) {
    this.buttons = [...root.querySelectorAll('[data-modifier]')];
    for (const button of this.buttons) {
      button.addEventListener('click', () => {
        const down = button.getAttribute('aria-pressed') !== 'true';
        button.setAttribute('aria-pressed', String(down));
      });
    }
  }

  // The names held down, released by the click that uses them.
  take() {
    const names = [];
    for (const button of this.buttons) {
      if (button.getAttribute('aria-pressed') === 'true') names.push(button.dataset.modifier);
      button.setAttribute('aria-pressed', 'false');
    }
    return names;
  }
}

const modifiers = new ModifierToggles(document.getElementById('modifiers'));
const desktop = new Desktop(document.getElementById('desktop'), modifiers);
forwardShortcuts(document.getElementById('desktop'));
const panel = new Panel(document.getElementById('panel'));
const connection = document.getElementById('connection');
const statusWords = document.getElementById('status-words');
const stateLine = document.getElementById('state-line');
const stateWords = document.getElementById('state-words');
const stateCountdown = document.getElementById('state-countdown');
const stopped = document.getElementById('stopped');
const focusKeeper = new FocusKeeper(document.getElementById('desktop'), document.getElementById('panel'));
let latest = null;

// --- Zoom: kept between visits.
const zoom = document.getElementById('zoom');
zoom.value = localStorage.getItem('tuckly-zoom') ?? 'height';
if (!zoom.value) zoom.value = 'height';
desktop.zoom = zoom.value;
zoom.addEventListener('change', () => {
  localStorage.setItem('tuckly-zoom', zoom.value);
  desktop.setZoom(zoom.value);
  placeHint();
});

// --- The first visit's hint, pointing at the toggle until dismissed or the toggle is used.
const hint = document.getElementById('toggle-hint');
const hintText = document.getElementById('toggle-hint-words');
function dismissHint() {
  localStorage.setItem('tuckly-hint-dismissed', 'yes');
  hint.hidden = true;
}
document.getElementById('toggle-hint-close').addEventListener('click', dismissHint);
document.getElementById('desktop').addEventListener('click', (event) => {
  if (event.target.closest('.item.toggle')) dismissHint();
});
document.getElementById('desktop').addEventListener('scroll', () => placeHint());
function placeHint() {
  const toggle = document.querySelector('.item.toggle');
  const wanted = toggle && localStorage.getItem('tuckly-hint-dismissed') !== 'yes';
  hint.hidden = !wanted;
  if (!wanted) return;
  if (latest) hintText.textContent = hintWords(latest);
  const box = toggle.getBoundingClientRect();
  const area = document.getElementById('desktop').getBoundingClientRect();
  const visible = box.right > area.left && box.left < area.right;
  hint.hidden = !visible;
  hint.style.top = `${box.bottom + 10}px`;
  // Over the desktop only: the side panel's controls stay uncovered.
  const right = Math.min(area.right, window.innerWidth);
  hint.style.left = `${Math.max(8, Math.min(box.left + box.width / 2 - 30, right - hint.offsetWidth - 8))}px`;
  hint.style.setProperty('--arrow', `${box.left + box.width / 2 - hint.offsetLeft}px`);
}

// --- The side panel folds away by its button, and by itself on a narrow window.
const panelButton = document.getElementById('panel-button');
function foldPanel(folded) {
  document.body.classList.toggle('panel-folded', folded);
  panelButton.setAttribute('aria-expanded', String(!folded));
  panelButton.textContent = folded ? 'Show the side panel' : 'Hide the side panel';
  desktop.redraw();
  placeHint();
}
const narrow = window.matchMedia('(max-width: 1100px)');
foldPanel(narrow.matches);
narrow.addEventListener('change', () => foldPanel(narrow.matches));
panelButton.addEventListener('click', () => foldPanel(!document.body.classList.contains('panel-folded')));

// --- The state in words. The sentence is a live region, rewritten only when the state it
// describes changes, so that a screen reader hears each change once; the auto-hide countdown
// ticks beside it, outside the region. The line is one line long whatever it says (the whole
// sentence in its tooltip), so that nothing under it moves. It follows the state the desktop
// shows (the bar's picture, the toggle's symbol), so that they change together.
let countdown = null;
function showState() {
  const shown = desktop.shown ?? latest;
  if (!shown) return;
  const sentence = describeState(shown);
  if (stateWords.textContent !== sentence) stateWords.textContent = sentence;
  const remaining = countdown ? Math.max(0, Math.ceil((countdown - performance.now()) / 1000)) : null;
  // The timer is the newest state's: it ticks whatever picture the bar still shows.
  const ticking = remaining != null && latest ? countdownWords(latest, remaining) : '';
  if (stateCountdown.textContent !== ticking) stateCountdown.textContent = ticking;
  stateLine.dataset.countdown = ticking ? remaining : '';
  stateLine.title = `${sentence} ${ticking}`.trim();
}
setInterval(() => countdown && showState(), 250);
desktop.aroundRedraw = (draw) => {
  focusKeeper.before();
  draw();
  focusKeeper.after();
};
desktop.onSettled = () => {
  showState();
  placeHint();
};

// --- The footer: what the last command did, here or in another page, and whether Tuckly still
// waits in a menu or an alert (which another page may have answered).
let lastAnswer = null;
function showAnswer() {
  if (!lastAnswer) return;
  const waiting = lastAnswer.ok && latest ? waitingWords(latest) : '';
  const text = `${lastAnswer.text}${waiting}`;
  if (statusWords.textContent !== text) statusWords.textContent = text;
  statusWords.className = lastAnswer.ok ? 'ok' : 'error';
  statusWords.title = text;
}
// How many pages follow the simulator, this one included: said only when it is not alone.
const pagesConnected = document.getElementById('other-pages');
function showPagesConnected(count) {
  pagesConnected.hidden = !(count > 1);
  pagesConnected.textContent = count > 1 ? `${count} pages connected` : '';
}
const otherPages = new OtherPages({
  onAction(text) {
    lastAnswer = { ok: true, text: `Another page: ${text}` };
    showAnswer();
  },
});
onAnswer((command, answer, words) => {
  lastAnswer = describeAnswer(command, answer, latest, words);
  showAnswer();
  if (answer.ok) otherPages.tell(lastAnswer.text);
  panel.addTimeline([{ time: latest?.time ?? 0, process: 'you', message: lastAnswer.text }]);
});

follow({
  async onState(state, revision) {
    latest = state;
    rememberAppNames(state);
    countdown = state.autoHideAt != null && state.time != null
      ? performance.now() + (state.autoHideAt - state.time) * 1000 : null;
    document.body.dataset.running = String(state.running);
    focusKeeper.before();
    desktop.render(state, revision);
    // The browser asks for a new bar picture only at the next microtask checkpoint: let it ask
    // before the side panel is drawn. Nothing else runs in between (no task, no other state).
    await null;
    panel.render(state);
    focusKeeper.after();
    showState();
    showAnswer();
    placeHint();
    window.dispatchEvent(new CustomEvent('tuckly-state', { detail: state }));
  },
  onTimeline(lines) {
    panel.addTimeline(lines);
  },
  onPages: showPagesConnected,
  onConnection(open) {
    connection.dataset.state = open ? 'open' : 'closed';
    connection.textContent = open ? 'live' : 'stopped (waiting for it)';
    // A new stream starts with the whole timeline.
    if (open) panel.clearTimeline();
    else showPagesConnected(0);
    showStopped(!open);
  },
});
window.addEventListener('resize', placeHint);

// The overlay of a stopped simulator is modal: it takes the keyboard, and what is behind it is
// out of reach (inert) until the simulator runs again.
function showStopped(shown) {
  if (stopped.hidden === !shown) return;
  stopped.hidden = !shown;
  for (const behind of [document.getElementById('mac'), document.getElementById('panel')]) behind.inert = shown;
  if (shown) stopped.querySelector('.stopped-box').focus();
  else focusKeeper.fallBack();
}

// For tests and the console: the last state the simulator pushed.
window.tucklyState = () => latest;
