#pragma once
// The order in which assistive technology walks a container's controls. Qt walks a widget's
// children in stacking order; a formula window stacks its labels below its edit boxes, and
// without an order of its own a screen reader would read all symbols first, backwards.

#include <QWidget>
#include <vector>

namespace kurvix {

// From now on a screen reader meets `container`'s controls in this order; controls left out of
// `order` follow in stacking order. Call before the container is first shown.
void SetReadingOrder(QWidget* container, const std::vector<QWidget*>& order);

}  // namespace kurvix
