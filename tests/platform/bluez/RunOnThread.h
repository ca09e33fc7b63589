#pragma once

#include <QMetaObject>

#include <type_traits>

/// Runs \a f with \a object on the thread that owns it, waits, and returns
/// f's result: the stand-in daemons live on threads of their own.
template<typename T, typename F>
auto runOnThread(T *object, F f)
{
    using R = std::invoke_result_t<F, T &>;
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(
            object, [object, &f] { f(*object); }, Qt::BlockingQueuedConnection);
    } else {
        R result{};
        QMetaObject::invokeMethod(
            object, [object, &f, &result] { result = f(*object); }, Qt::BlockingQueuedConnection);
        return result;
    }
}
