// A small element builder, h('div', {class: 'x', onclick: f}, child, 'text', [more]), and
// morph(), which brings the page's live elements in line with a freshly built tree in place, so
// that focus, scroll positions, open details and what a person types survive every update.

export function h(tag, attributes = {}, ...children) {
  const element = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === undefined || value === null || value === false) continue;
    // Handlers as properties, so that morph() can hand them to the element that stays.
    if (name.startsWith('on')) element[name] = value;
    else if (name === 'style' && typeof value === 'object') {
      for (const [property, setting] of Object.entries(value)) {
        if (property.startsWith('--')) element.style.setProperty(property, setting);
        else element.style[property] = setting ?? '';
      }
    }
    else if (name === 'dataset') Object.assign(element.dataset, value);
    else element.setAttribute(name, value === true ? '' : String(value));
  }
  element.handlers = Object.keys(attributes).filter((name) => name.startsWith('on') && attributes[name]);
  for (const child of children.flat(Infinity)) {
    if (child === undefined || child === null || child === false) continue;
    element.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
  return element;
}

// Pretty JSON for the views of the side panel.
export function json(value) {
  // Focusable, so that a keyboard can scroll it.
  return h('pre', { class: 'json', tabindex: '0' }, JSON.stringify(value, null, 2));
}

// A node kept across updates (a picture, a form being typed in), placed in a fresh tree by a
// stand-in so that building the tree does not take it off the page.
export function keep(node) {
  const stand = document.createElement('tuckly-kept');
  stand.kept = node;
  return stand;
}

// Elements are matched by data-id (or id) when they have one, else by tag in order.
function keyOf(node) {
  if (node.nodeType !== Node.ELEMENT_NODE) return `#${node.nodeType}`;
  const id = node.dataset.id ?? node.id;
  return id ? `${node.tagName}:${id}` : node.tagName;
}

function morphAttributes(live, fresh) {
  for (const { name } of [...live.attributes]) {
    if (!fresh.hasAttribute(name)) live.removeAttribute(name);
  }
  for (const { name, value } of fresh.attributes) {
    if (live.getAttribute(name) !== value) live.setAttribute(name, value);
  }
  for (const name of live.handlers ?? []) {
    if (!fresh.handlers?.includes(name)) live[name] = null;
  }
  for (const name of fresh.handlers ?? []) live[name] = fresh[name];
  live.handlers = fresh.handlers;
  // What the controls show follows the state, except the field a person is typing in.
  if (live instanceof HTMLInputElement) {
    if (live.type === 'checkbox' || live.type === 'radio') live.checked = fresh.hasAttribute('checked');
    else if (document.activeElement !== live && fresh.hasAttribute('value')) live.value = fresh.getAttribute('value');
  }
  if (live instanceof HTMLOptionElement) live.selected = fresh.hasAttribute('selected');
}

// Makes `live`'s children match `fresh`'s, reusing live elements. A kept node is placed as it
// is.
export function morphChildren(live, fresh) {
  const pool = new Map();
  for (const child of live.childNodes) {
    const key = keyOf(child);
    if (!pool.has(key)) pool.set(key, []);
    pool.get(key).push(child);
  }
  const wanted = [];
  for (const child of [...fresh.childNodes]) {
    if (child.kept) {
      wanted.push(child.kept);
      for (const list of pool.values()) {
        const index = list.indexOf(child.kept);
        if (index >= 0) list.splice(index, 1);
      }
      continue;
    }
    const match = pool.get(keyOf(child))?.shift();
    if (!match) {
      // A new element: its kept nodes take the place of their stand-ins.
      if (child.nodeType === Node.ELEMENT_NODE) {
        for (const stand of child.querySelectorAll('tuckly-kept')) stand.replaceWith(stand.kept);
      }
      wanted.push(child);
    } else if (match.nodeType === Node.ELEMENT_NODE) {
      morphAttributes(match, child);
      morphChildren(match, child);
      wanted.push(match);
    } else {
      if (match.nodeValue !== child.nodeValue) match.nodeValue = child.nodeValue;
      wanted.push(match);
    }
  }
  const keep = new Set(wanted);
  for (const child of [...live.childNodes]) {
    if (!keep.has(child)) child.remove();
  }
  // Only nodes out of place move: a moved element would lose its focus.
  wanted.forEach((child, index) => {
    if (live.childNodes[index] !== child) live.insertBefore(child, live.childNodes[index] ?? null);
  });
}
