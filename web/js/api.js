// The page's two channels to the simulator: commands (POST /command, the script protocol's
// answers) and the stream of what changed (GET /events).

const listeners = new Set();
let lastSentAt = -Infinity;

// Sends one command and returns its answer ({ok: true, ...} or {ok: false, error}). `words`,
// when given, says what the person did better than the command can (a key that closed a menu
// is sent as a click away from it).
export async function send(command, words) {
  lastSentAt = performance.now();
  let answer;
  try {
    const response = await fetch('/command', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(command),
    });
    answer = await response.json();
  } catch (failure) {
    answer = { ok: false, error: 'the simulator did not answer (it may have stopped)', unreachable: true };
  }
  for (const listener of listeners) listener(command, answer, words);
  return answer;
}

// Whether this page sent a command within the last `ms`: what opens then answers it, so it may
// take this page's focus. What another page opened must not.
export function actedRecently(ms = 4000) {
  return performance.now() - lastSentAt < ms;
}

// Called with (command, answer, words) after every command.
export function onAnswer(listener) {
  listeners.add(listener);
}

// How long the page waits before it tries a stream the browser gave up on again.
const kRetryMs = 1500;

// Follows the simulator: onState(state, revision) for every new state, onTimeline(lines) for the
// log lines added since, onPages(count) with how many pages follow the simulator (open event
// streams, this one included) when that changes, onConnection(open) when the stream opens or
// drops. Each new stream
// starts with the whole timeline. The browser retries a dropped stream; once it gives up (the
// server refused), the page opens a new one, so that a simulator started again is found.
export function follow({ onState, onTimeline, onPages, onConnection }) {
  let source = null;
  const open = () => {
    source = new EventSource('/events');
    // The event's id is the state's revision.
    source.addEventListener('state', (event) => onState(JSON.parse(event.data), Number(event.lastEventId)));
    source.addEventListener('timeline', (event) => onTimeline(JSON.parse(event.data)));
    source.addEventListener('pages', (event) => onPages(Number(event.data)));
    source.addEventListener('open', () => onConnection(true));
    source.addEventListener('error', () => {
      onConnection(false);
      if (source.readyState === EventSource.CLOSED) {
        source.close();
        setTimeout(open, kRetryMs);
      }
    });
  };
  open();
}
