import os
import sys

import pytest

sys.path.insert(0, os.path.dirname(__file__))

import harness  # noqa: E402


@pytest.fixture(autouse=True, scope="session")
def sealed_scratch(tmp_path_factory):
    """The suite's scratch folder and the folder of programs that stands in
    for the system's on every run's PATH."""
    harness.SCRATCH = os.path.realpath(str(tmp_path_factory.getbasetemp()))
    programs = os.path.join(harness.SCRATCH, "programs")
    harness.make_program_folder(programs)
    # What fixtures of a module or the session get, before any test seals.
    harness.seal(str(tmp_path_factory.mktemp("sealed-session")), programs)
    session = harness.SEALED
    yield session
    harness.SCRATCH = harness.SEALED = None


@pytest.fixture(autouse=True)
def sealed_test(sealed_scratch, tmp_path_factory):
    """Each test's own home and system folder, which every run it makes
    (and every base_env it asks for) points to."""
    harness.seal(str(tmp_path_factory.mktemp("sealed")), sealed_scratch["bin"])
    yield
    harness.SEALED = sealed_scratch


@pytest.fixture(autouse=True, scope="session")
def clean_dev_shm():
    """The run leaves /dev/shm as it found it: what the fake clock's library
    made for the runs is removed at the end."""
    yield
    harness.remove_faketime_leftovers()
