// Filled by the main window.
