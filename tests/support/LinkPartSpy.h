#pragma once

#include "app/MainViewModel.h"

#include <QList>
#include <QObject>

// Records the view model's deliveries of the link's state that assigned any
// of the given parts, with the state as each delivery left it.
class LinkPartSpy
{
public:
    LinkPartSpy(MainViewModel &vm, LinkState::Parts parts)
    {
        m_connection = QObject::connect(&vm, &MainViewModel::linkChanged, [this, &vm, parts](LinkState::Parts changed) {
            if (changed & parts)
                m_seen.append(vm.link());
        });
    }
    ~LinkPartSpy() { QObject::disconnect(m_connection); }
    LinkPartSpy(const LinkPartSpy &) = delete;
    LinkPartSpy &operator=(const LinkPartSpy &) = delete;

    int count() const { return int(m_seen.size()); }
    const QList<LinkState> &seen() const { return m_seen; }

private:
    QMetaObject::Connection m_connection;
    QList<LinkState> m_seen;
};
