/*
 * Tables built in code are held through shared pointers and served over the same interface as a
 * real Access file. AjouterTable creates or replaces a table, Ajouter turns QVariant values into
 * cells, and Parcourir opens a cursor that shares the table rather than copying its rows. Names
 * match without regard to case, and reading an unknown table throws EAccess.
 */
#include "platform/mdb/BaseMemoire.h"

#include "platform/rtl/DateHeure.h"

#include <QDate>

namespace zov {

namespace {

TxCelluleAccess CelluleDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // Tested ahead of the switch, as a registered custom type has no constant id to use as a case
    // label.
    if (v.metaType() == QMetaType::fromType<DateHeure>())
        return TxCelluleAccess::DeNombre(v.value<DateHeure>().Jours());
    switch (v.typeId()) {
    case QMetaType::QDate:
        return TxCelluleAccess::DeNombre(DateHeure::Depuis(v.toDate()).Jours());
    case QMetaType::QDateTime:
        return TxCelluleAccess::DeNombre(DateHeure::Depuis(v.toDateTime()).Jours());
    case QMetaType::Bool:
        // True is -1 in Access, so a test table gives the same number as a Yes/No column.
        return TxCelluleAccess::DeNombre(v.toBool() ? -1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Whole numbers pass through a double, which is exact up to 2^53.
        return TxCelluleAccess::DeNombre(v.toDouble());
    default:
        return TxCelluleAccess::DeTexte(v.toString());
    }
}

// Rows are shared with the cursors opened on them: a table replaced while a
// cursor runs stays alive for it.
class TxCurseurMemoire : public IxCurseurAccess {
public:
    explicit TxCurseurMemoire(std::shared_ptr<const TxTableMemoire> t) : FTable(std::move(t)) {}
    const QVector<TxColonneAccess>& Colonnes() const override { return FTable->Colonnes; }
    bool Suivant() override
    {
        // FRang starts at -1, so the first call lands on row 0; it stops at the row count, and
        // further calls keep returning false.
        if (FRang < FTable->Lignes.size())
            ++FRang;
        return FRang < FTable->Lignes.size();
    }
    const TxCelluleAccess& Cellule(int i) const override
    {
        const auto& ligne = FTable->Lignes[FRang];
        // A row shorter than the column list reads as NULL in its missing places.
        return i < ligne.size() ? ligne[i] : FNulle;
    }

private:
    std::shared_ptr<const TxTableMemoire> FTable;
    qsizetype FRang = -1;
    TxCelluleAccess FNulle;
};

} // namespace

TxTableMemoire& TxTableMemoire::Ajouter(const QVariantList& valeurs)
{
    // The row takes its width from Colonnes, which must therefore be set first: with three
    // columns, two values leave the third NULL and a fourth value is dropped.
    QVector<TxCelluleAccess> ligne(Colonnes.size());
    for (qsizetype i = 0; i < valeurs.size() && i < ligne.size(); ++i)
        ligne[i] = CelluleDe(valeurs[i]);
    Lignes.append(std::move(ligne));
    return *this;
}

TxTableMemoire& TxBaseMemoire::AjouterTable(const QString& nom, const QVector<TxColonneAccess>& colonnes)
{
    auto t = std::make_shared<TxTableMemoire>();
    t->Nom = nom;
    t->Colonnes = colonnes;
    for (auto& existante : FTables)
        if (existante->Nom.compare(nom, Qt::CaseInsensitive) == 0) {
            // The base drops its share of the old table here, so a reference got earlier for that
            // name lasts only while a cursor still holds the table.
            existante = t;
            return *t;
        }
    FTables.append(t);
    return *t;
}

TxTableMemoire* TxBaseMemoire::Table(const QString& nom)
{
    for (auto& t : FTables)
        if (t->Nom.compare(nom, Qt::CaseInsensitive) == 0)
            return t.get();
    return nullptr;
}

const TxTableMemoire& TxBaseMemoire::Exiger(const QString& nom)
{
    if (TxTableMemoire* t = Table(nom))
        return *t;
    throw EAccess(MessageTableAbsente(nom));
}

QStringList TxBaseMemoire::Tables()
{
    QStringList r;
    // System tables are merely left unlisted: asked for by name, they open like the others.
    for (const auto& t : FTables)
        if (!t->Systeme)
            r << t->Nom;
    return r;
}

QVector<TxColonneAccess> TxBaseMemoire::Colonnes(const QString& table) { return Exiger(table).Colonnes; }

int64_t TxBaseMemoire::Lignes(const QString& table)
{
    const TxTableMemoire& t = Exiger(table);
    return t.Compte >= 0 ? t.Compte : t.Lignes.size();
}

std::unique_ptr<IxCurseurAccess> TxBaseMemoire::Parcourir(const QString& table)
{
    Exiger(table);
    // The cursor needs the shared pointer itself, which Exiger does not give; Exiger has already
    // thrown for an unknown name.
    for (const auto& t : FTables)
        if (t->Nom.compare(table, Qt::CaseInsensitive) == 0)
            return std::make_unique<TxCurseurMemoire>(t);
    return nullptr;
}

} // namespace zov
