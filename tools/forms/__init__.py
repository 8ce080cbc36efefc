"""The form compiler: a small language for setup forms, and the writers of everything made from it."""
