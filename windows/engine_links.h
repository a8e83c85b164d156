#pragma once
// Where the plot engine reaches into the windows: the plot frame is the main window's Bevel1,
// the field texts are read from the entry windows through their references, and the root
// report goes into the info window's memo.

#include <string>
#include <string_view>

#include "engine/plot/plot_ports.h"
#include "windows/form/surface_bevel.h"

class TEntryForm;

// The entry window that belongs to `window`.
TEntryForm* EntryFormOf(kurvix::EntryWindow window);

class Bevel1Frame final : public kurvix::PlotFrame {
  public:
    explicit Bevel1Frame(const TSurfaceBevel& bevel) : bevel_(bevel) {}
    kurvix::FrameBounds Bounds() const override;

  private:
    const TSurfaceBevel& bevel_;
};

class EntryFieldTexts final : public kurvix::FieldTexts {
  public:
    std::string Text(kurvix::EntryWindow window, std::string_view field) const override;
};

class InfoMemoLines final : public kurvix::InfoLines {
  public:
    void Add(std::string_view line) override;
};
