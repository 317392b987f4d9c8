// The other pages open on this simulator in the same browser. Each page says that it is there
// every few seconds and tells the others what it did, so that every page can show that it is
// not alone and keep its footer true for what was done elsewhere.

const kHelloMs = 2000;
// A page not heard of for this long has gone (closed without a word, or asleep).
const kGoneMs = 5000;

export class OtherPages {
  // onChange(count) when the number of other pages changes; onAction(text) with what another
  // page did, in words.
  constructor({ onChange, onAction }) {
    this.heard = new Map();
    this.onChange = onChange;
    this.count = 0;
    this.id = `${Date.now()}-${Math.random().toString(36).slice(2)}`;
    if (typeof BroadcastChannel !== 'function') return;
    this.channel = new BroadcastChannel('tuckly-pages');
    this.channel.onmessage = ({ data }) => {
      if (!data || data.from === this.id) return;
      if (data.kind === 'bye') this.heard.delete(data.from);
      else this.heard.set(data.from, performance.now());
      // A page that just opened hears at once from those already open.
      if (data.kind === 'hello' && data.first) this.post('hello');
      if (data.kind === 'action') onAction(data.text);
      this.recount();
    };
    this.post('hello', { first: true });
    setInterval(() => {
      this.post('hello');
      this.recount();
    }, kHelloMs);
    window.addEventListener('pagehide', () => this.post('bye'));
  }

  tell(text) {
    this.post('action', { text });
  }

  post(kind, fields = {}) {
    this.channel?.postMessage({ kind, from: this.id, ...fields });
  }

  recount() {
    const now = performance.now();
    for (const [id, at] of this.heard) {
      if (now - at > kGoneMs) this.heard.delete(id);
    }
    if (this.heard.size !== this.count) {
      this.count = this.heard.size;
      this.onChange(this.count);
    }
  }
}
