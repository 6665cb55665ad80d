#pragma once

#include "mimic/script/host/engine.h"

#include <QJSEngine>
#include <QObject>

namespace telvo::script {

/// Shows an environment to JavaScript. Each object becomes a proxy that hands reads and writes back here.
class TBridge : public QObject {
    Q_OBJECT

public:
    TBridge(QJSEngine& engine, Environment environment);

    // For the proxies, which know their objects by number.
    Q_INVOKABLE bool Has(int object, const QString& member) const;
    Q_INVOKABLE QJSValue Get(int object, const QString& member);
    Q_INVOKABLE void Set(int object, const QString& member, const QJSValue& value);
    Q_INVOKABLE void ShowMessage(const QString& text);

private:
    struct Shown {
        ObjectPtr object;
        QJSValue proxy;
    };

    QJSValue ToScript(const Variant& value);
    QJSValue ProxyOf(const ObjectPtr& object);
    Variant FromScript(const QJSValue& value) const;
    Variant ScalarFromScript(const QJSValue& value) const;
    /// Turns an exception into the script's, since none may pass through the engine.
    void Guarded(const std::function<void()>& work);

    QJSEngine& FEngine;
    Environment FEnvironment;
    QJSValue FMakeProxy;
    std::vector<Shown> FShown;
    QHash<const TObject*, int> FNumbers;
};

} // namespace telvo::script
