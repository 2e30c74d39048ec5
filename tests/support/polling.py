"""Waiting for something that another process does in its own time."""

import time


def wait_until(probe, timeout=30):
    """What `probe` finds once it finds something, or None after `timeout`."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    return None
