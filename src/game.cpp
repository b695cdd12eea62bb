// The game library's sources live in the subsystem folders beside this file.
