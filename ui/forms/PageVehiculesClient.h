#pragma once
// The vehicles of a customer on the customer form: the vehicle screens fill
// the factory, the customer form hosts the page (screens folders never
// include each other).
#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;

namespace zov {

class TxPageVehiculesClientHote : public QObject {
public:
    using QObject::QObject;
    // The page handed to the host's sections, not yet parented.
    virtual QWidget* Page() const = 0;
    // idClient <= 0: a customer not yet stored.
    virtual void Remplir(int32_t idClient) = 0;
};

// Owned by proprietaire; empty while the vehicle screens are not installed.
inline std::function<TxPageVehiculesClientHote*(QObject* proprietaire)> SurCreerPageVehiculesClient;

} // namespace zov
