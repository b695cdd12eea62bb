// The web build has no FFmpeg: its video player and probe (beside this file) never load it.
