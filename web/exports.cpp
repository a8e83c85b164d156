// The calls the page's script makes into the program. Texts cross as bytes in a buffer of the
// module: the page writes a field's text there (Latin-1, as the desktop fields hand theirs to the
// engine) and reads the answers from the returned pointers, NUL-terminated.

#include <memory>
#include <string>

#include "engine/plot/figures.h"
#include "web/session.h"

namespace {

using kurvix::EntryWindow;

std::unique_ptr<kurvix::web::Session> session = std::make_unique<kurvix::web::Session>();
std::string input;
std::string answer;

EntryWindow WindowOf(int window) {
    return window >= 0 && window < int(kurvix::kFigures.size()) ? EntryWindow(window)
                                                                : EntryWindow::Parabel;
}

}  // namespace

extern "C" {

// The page's program as at start-up: no figure, the fields' first texts.
void kv_reset() {
    session = std::make_unique<kurvix::web::Session>();
}

// A buffer of `size` bytes for the next text the page passes.
char* kv_input(int size) {
    input.assign(std::size_t(size > 0 ? size : 0), '\0');
    return input.data();
}

void kv_set_text(int window, int field) {
    session->SetText(WindowOf(window), std::size_t(field), input);
}

// The zero check of a guarded field, on the text in the input buffer.
int kv_passes_zero_check() {
    return kurvix::PassesZeroCheck(input) ? 1 : 0;
}

void kv_record(int on) {
    session->SetRecording(on != 0);
}

void kv_resize(int width, int height) {
    session->Resize(width, height);
}

void kv_paint() {
    session->Paint();
}

void kv_press_draw(int window) {
    session->PressDraw(WindowOf(window));
}

const unsigned char* kv_rgba() {
    return session->Rgba();
}

int kv_width() {
    return session->Width();
}

int kv_height() {
    return session->Height();
}

const char* kv_events() {
    answer = session->TakeEvents();
    return answer.c_str();
}

int kv_field_count(int window) {
    return int(kurvix::FieldsOf(WindowOf(window)).size());
}

// "name\ninitial text\n0 or 1 (guarded)\naccessible name" (UTF-8).
const char* kv_field(int window, int field) {
    const auto fields = kurvix::FieldsOf(WindowOf(window));
    answer.clear();
    if (field < 0 || std::size_t(field) >= fields.size()) return answer.c_str();
    const kurvix::EntryField& f = fields[std::size_t(field)];
    answer.append(f.name).append("\n").append(f.initialText).append("\n");
    answer.append(f.guarded ? "1" : "0").append("\n").append(f.accessibleName);
    return answer.c_str();
}

}  // extern "C"
