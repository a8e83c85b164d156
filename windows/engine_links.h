#pragma once
// Where the plot engine reaches into the windows: the plot frame is the main window's Bevel1,
// the field texts are read from the entry windows, each found as registered for its kind, and
// the root report goes into the info window's memo.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/plot/plot_ports.h"
#include "windows/form/surface_bevel.h"

namespace kurvix {

class Bevel1Frame final : public PlotFrame {
  public:
    explicit Bevel1Frame(const TSurfaceBevel& bevel) : bevel_(bevel) {}
    FrameBounds Bounds() const override;

  private:
    const TSurfaceBevel& bevel_;
};

class EntryFieldTexts final : public FieldTexts {
  public:
    std::string Text(EntryWindow window, std::size_t field) const override;
};

class InfoMemoLines final : public InfoLines {
  public:
    void Add(std::string_view line) override;
};

}  // namespace kurvix
