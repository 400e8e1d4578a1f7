// Shows one message box the way the game's window system does, for the
// end-to-end scripts to take a picture of: with the same toolkit, fonts and
// title, the game's box for the same text must look exactly alike.
//   tarvex_message_box_reference error|information TEXT
#include <FL/fl_ask.H>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "error") != 0 && std::strcmp(argv[1], "information") != 0)) {
        std::fprintf(stderr, "usage: tarvex_message_box_reference error|information TEXT\n");
        return 2;
    }
    // As the game's window system sets it up: an OK button only, and the
    // box in the middle of the screen.
    fl_close = "OK";
    fl_message_hotspot(0);
    fl_message_title("Tarvex");
    if (std::strcmp(argv[1], "error") == 0) {
        fl_alert("%s", argv[2]);
    } else {
        fl_message("%s", argv[2]);
    }
    return 0;
}
