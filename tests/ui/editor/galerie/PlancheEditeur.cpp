// Sheets of the document editor.
