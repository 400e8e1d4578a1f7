# Shared by ./play and ./check: the packages the game needs to build and run.
BUILD_PACKAGES=(
    build-essential cmake pkg-config
    libgtest-dev libbenchmark-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libfltk1.3-dev libfontconfig-dev zlib1g-dev
    fonts-liberation2
    libsqlite3-dev libpq-dev libcpp-httplib-dev nlohmann-json3-dev libsodium-dev libcurl4-openssl-dev
)
# What the test suite needs on top: a virtual X display with a window
# manager, synthetic input, screenshots, clang for the fuzzers, and the
# checkers of the install and the Debian package; Chromium, which loads
# the board's page headless; strace, which shows that a game without a
# world table opens no network socket; clang-format for the
# format check; PostgreSQL's server, which the board's tests start
# themselves to run their cases on it as on SQLite.
TEST_PACKAGES=(
    xvfb xauth openbox xdotool x11-utils x11-apps
    clang libclang-rt-14-dev clang-format
    desktop-file-utils appstream lintian dpkg-dev groff-base
    chromium strace
    postgresql-15
)
