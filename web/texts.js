// The page's texts by key, from the facts' table (the game's texts and the
// page's own), with words in braces filled in as the game's fill_text does.
// Texts always go into the page as text, never as markup.

export function fillText(text, values = {}) {
  return String(text).replace(/\{(\w+)\}/g, (whole, name) =>
    (Object.prototype.hasOwnProperty.call(values, name) ? String(values[name]) : whole));
}

// A reader of one table: text('page_records_count', { count: 3 }). A key the
// table lacks is a mistake of the page, reported at once.
export function createTexts(table) {
  return function text(key, values) {
    const found = table[key];
    if (typeof found !== 'string') throw new Error(`larnivo: no text "${key}"`);
    return values ? fillText(found, values) : found;
  };
}

export function setText(element, text) {
  element.textContent = text == null ? '' : String(text);
}
