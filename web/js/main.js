// Wires the page: the stream of states and log lines to the desktop and the side panel, the
// modifier toggles, the zoom and the side panel's button, the state line under the title, the
// first visit's hint, the footer that says what the last command did, and the overlay shown
// while the simulator is stopped.

import { h } from './dom.js';
import { follow, onAnswer } from './api.js';
import { Desktop } from './desktop.js';
import { Panel } from './panel.js';
import { describeAnswer, describeState } from './words.js';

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
const panel = new Panel(document.getElementById('panel'));
const connection = document.getElementById('connection');
const statusLine = document.getElementById('status-line');
const stateLine = document.getElementById('state-line');
const stopped = document.getElementById('stopped');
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
  const box = toggle.getBoundingClientRect();
  const area = document.getElementById('desktop').getBoundingClientRect();
  const visible = box.right > area.left && box.left < area.right;
  hint.hidden = !visible;
  hint.style.top = `${box.bottom + 10}px`;
  hint.style.left = `${Math.max(8, Math.min(box.left + box.width / 2 - 30, window.innerWidth - hint.offsetWidth - 8))}px`;
  hint.style.setProperty('--arrow', `${box.left + box.width / 2 - hint.offsetLeft}px`);
}

// --- The side panel folds away by its button, and by itself on a narrow window.
const panelButton = document.getElementById('panel-button');
function foldPanel(folded) {
  document.body.classList.toggle('panel-folded', folded);
  panelButton.setAttribute('aria-expanded', String(!folded));
  panelButton.textContent = folded ? 'Show the side panel' : 'Hide the side panel';
  if (latest) desktop.render(latest, desktop.revision);
  placeHint();
}
const narrow = window.matchMedia('(max-width: 1100px)');
foldPanel(narrow.matches);
narrow.addEventListener('change', () => foldPanel(narrow.matches));
panelButton.addEventListener('click', () => foldPanel(!document.body.classList.contains('panel-folded')));

// --- The state in words, with the auto-hide countdown while it is armed.
let countdown = null;
function showState() {
  if (!latest) return;
  const remaining = countdown ? Math.max(0, Math.ceil((countdown - performance.now()) / 1000)) : null;
  stateLine.textContent = describeState(latest, remaining);
  stateLine.dataset.countdown = remaining ?? '';
}
setInterval(() => countdown && showState(), 250);

onAnswer((command, answer) => {
  const { text, ok } = describeAnswer(command, answer, latest);
  statusLine.replaceChildren(h('span', { class: ok ? 'ok' : 'error' }, text));
});

follow({
  async onState(state, revision) {
    latest = state;
    countdown = state.autoHideAt != null && state.time != null
      ? performance.now() + (state.autoHideAt - state.time) * 1000 : null;
    document.body.dataset.running = String(state.running);
    desktop.render(state, revision);
    // The browser asks for a new bar picture only at the next microtask checkpoint: let it ask
    // before the side panel is drawn. Nothing else runs in between (no task, no other state).
    await null;
    panel.render(state);
    showState();
    placeHint();
    window.dispatchEvent(new CustomEvent('tuckly-state', { detail: state }));
  },
  onTimeline(lines) {
    panel.addTimeline(lines);
  },
  onConnection(open) {
    connection.dataset.state = open ? 'open' : 'closed';
    connection.textContent = open ? 'live' : 'stopped (waiting for it)';
    // A new stream starts with the whole timeline.
    if (open) panel.clearTimeline();
    stopped.hidden = open;
  },
});
window.addEventListener('resize', placeHint);

// For tests and the console: the last state the simulator pushed.
window.tucklyState = () => latest;
