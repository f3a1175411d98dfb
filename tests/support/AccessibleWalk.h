#pragma once

// The accessible objects of a tree, for tests that look at what a reader finds.
#include <QAccessible>
#include <QList>

namespace sample {

// Every object below `iface`, the interface itself included, in reading order.
inline void Walk(QAccessibleInterface* iface, QList<QAccessibleInterface*>& out)
{
    out << iface;
    for (int i = 0; i < iface->childCount(); ++i)
        Walk(iface->child(i), out);
}

}  // namespace sample
