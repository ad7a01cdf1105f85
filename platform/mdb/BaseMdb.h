#pragma once
// An Access file (.mdb, Jet 3 and Jet 4) read through libmdb, read only.
// Fixed-width values are taken raw from the page (currency in 1/10,000,
// scaled decimals with their scale, dates as days since 30/12/1899), never
// through libmdb's text forms, which follow the C locale of the moment.
// libmdb is not thread-safe: one thread uses a base and its cursors.
#include "platform/mdb/BaseAccess.h"

namespace zov {

class TxBaseMdb : public IxBaseAccess {
public:
    // EAccess when the file does not open as an Access database.
    explicit TxBaseMdb(const QString& chemin);
    ~TxBaseMdb() override;
    TxBaseMdb(const TxBaseMdb&) = delete;
    TxBaseMdb& operator=(const TxBaseMdb&) = delete;

    QStringList Tables() override;
    QVector<TxColonneAccess> Colonnes(const QString& table) override;
    int64_t Lignes(const QString& table) override;
    std::unique_ptr<IxCurseurAccess> Parcourir(const QString& table) override;

    // Largest long text read whole, in UTF-8 bytes (libmdb's default would
    // cut memos at 16 KiB).
    static constexpr int TailleLiaison = 4 << 20;

private:
    struct Prive;
    std::unique_ptr<Prive> F;
};

// What libmdb needs of the process, set once before the first base opens:
// LC_NUMERIC back to "C" (the application object took the user's locale)
// and Jet 3 texts read as CP1252.
void PreparerLibMdb();

} // namespace zov
