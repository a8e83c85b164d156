// The reading order of a container: the controls given, in the order given, then the others in
// stacking order; a control that is gone or has moved to another container is not read here.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <ostream>

#include "windows/form/reading_order.h"

namespace {

using Controls = std::map<QString, QWidget*>;

// One row of the table below. An empty `afterwards` means nothing happens between setting the
// order and reading it; otherwise it gets the live controls by name and a second container to move
// them to.
struct OrderCase {
    const char* name;
    QStringList order;                                              // given to SetReadingOrder
    std::function<void(Controls&, QWidget& elsewhere)> afterwards;  // then done to them
    QStringList reads;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OrderCase; without it a failing case would be printed as raw bytes.
void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadingOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReadingOrderTest, ReadsTheGivenControlsFirstThenTheRestInStackingOrder) {
    QWidget container;
    QWidget elsewhere;
    Controls controls;
    // Siblings stack in the order they are created, so a is lowest and d highest until a case
    // changes that. The container owns them.
    for (const char* name : {"a", "b", "c", "d"}) {
        auto* control = new QWidget(&container);
        control->setObjectName(QString::fromLatin1(name));
        controls[control->objectName()] = control;
    }
    std::vector<QWidget*> order;
    // at() throws for an unknown name, so a typing error in a case can't put a null pointer into
    // the order.
    for (const QString& name : GetParam().order) order.push_back(controls.at(name));
    kurvix::SetReadingOrder(&container, order);
    // Runs before the accessible node is asked for anything, so what is read below has to reflect
    // the change and not just the list first given.
    if (GetParam().afterwards) GetParam().afterwards(controls, elsewhere);

    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&container);
    ASSERT_NE(node, nullptr);
    QStringList reads;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        ASSERT_NE(child, nullptr);
        // Index and child have to agree in both directions, since assistive tools go from a child
        // back to its place among its siblings.
        EXPECT_EQ(node->indexOfChild(child), i);
        reads.append(child->object()->objectName());
    }
    EXPECT_EQ(reads, GetParam().reads);
    // One past the end and -1 both give null; an index out of range is answered, not asserted.
    EXPECT_EQ(node->child(node->childCount()), nullptr);
    EXPECT_EQ(node->child(-1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingOrderTest,
    ::testing::Values(OrderCase{"AsGiven", {"d", "b", "c", "a"}, {}, {"d", "b", "c", "a"}},
                      OrderCase{"TheRestFollow", {"c", "a"}, {}, {"c", "a", "b", "d"}},
                      OrderCase{"TheRestFollowInStackingOrder",
                                {"c"},
                                [](Controls& controls, QWidget&) {
                                    // From a, b, c, d, lowering d gives d, a, b, c and raising a
                                    // then gives d, b, c, a. With c read first, d, b, a remain.
                                    controls["d"]->lower();
                                    controls["a"]->raise();
                                },
                                {"c", "d", "b", "a"}},
                      OrderCase{"GoneControlsAreSkipped",
                                {"d", "b", "a"},
                                [](Controls& controls, QWidget&) { delete controls["b"]; },
                                {"d", "a", "c"}},
                      OrderCase{"MovedControlsAreSkipped",
                                {"d", "b", "a"},
                                [](Controls& controls, QWidget& elsewhere) {
                                    // b now belongs to the other container, so d and a are left of
                                    // the order given, and c, never named, follows them.
                                    controls["b"]->setParent(&elsewhere);
                                },
                                {"d", "a", "c"}},
                      OrderCase{"ALaterOrderReplacesTheFirst",
                                {"a", "b"},
                                [](Controls& controls, QWidget&) {
                                    // The container isn't handed to the lambda, so it is reached
                                    // as the parent of a. Only d and c count as given now; a and b
                                    // follow by stacking order.
                                    kurvix::SetReadingOrder(controls["a"]->parentWidget(),
                                                            {controls["d"], controls["c"]});
                                },
                                {"d", "c", "a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
