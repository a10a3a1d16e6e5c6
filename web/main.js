// TEMPORARY (page-records branch only): wires the records view until the
// page's own main.js lands; the integrator keeps that one instead.
import { createRecordsView } from './records_view.js';

createRecordsView({
  dialog: document.getElementById('records-dialog'),
  openButton: document.getElementById('records-button'),
  // app.js keeps the rows; this gives them as session-file text.
  readStoredText: () => window.__larnivoSessionText(),
});
