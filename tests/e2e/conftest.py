import os
import sys

import pytest

sys.path.insert(0, os.path.dirname(__file__))

import harness  # noqa: E402


@pytest.fixture(autouse=True, scope="session")
def clean_dev_shm():
    """The run leaves /dev/shm as it found it: what the fake clock's library
    made for the runs is removed at the end."""
    yield
    harness.remove_faketime_leftovers()
