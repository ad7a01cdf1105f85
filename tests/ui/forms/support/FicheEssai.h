/*
 * Test form whose overrides of the base answer from public fields: a test sets a field, then
 * drives the base and reads back what happened. The constructor sets the key, builds the only page
 * from top to bottom, and watches the controls once they all exist. Loading derives the name from
 * the key, and the title of an existing record is read from that name, so it follows the last load
 * or typing.
 */
#pragma once
// A small record form for the tests of the base: one page with a text
// field, a check box, a table and a lines sheet; its answers are set by the test.
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"

#include <QStringList>

#include <functional>

namespace zov::test {

class TxFicheEssai : public TxVueFiche {
public:
    explicit TxFicheEssai(const QString& cle = QStringLiteral("TIERS.CLIENTS.FICHE"), QWidget* parent = nullptr)
        : TxVueFiche(parent)
    {
        SetCle(cle);
        Page = new QWidget;
        TxBlocs b(this, Page, 2, 640, 64);
        Nom = b.Champ(0, QStringLiteral("Nom"), 60, true);
        Actif = b.Case_(1, QStringLiteral("Active"));
        Tableau = new TZov_Tableau(Page);
        xPlacer(Tableau, Page, 20, b.Bas() + 10, 600, 120);
        Tableau->DefinirColonnes({ColonneTableau(QStringLiteral("A"), QStringLiteral("A"), 100, ceTexte)});
        Feuille = new TZov_Feuille(Page);
        // The table covers 120 pixels from Bas() + 10, so the sheet at Bas() + 140 leaves a gap of
        // 10.
        xPlacer(Feuille, Page, 20, b.Bas() + 140, 600, 120);
        Sections()->Ajouter(QStringLiteral("GENERAL"), QStringLiteral("Général"), Page);
        SurveillerControles(this);
    }

    QWidget* Page = nullptr;
    TZov_Champ* Nom = nullptr;
    TZov_Case* Actif = nullptr;
    TZov_Tableau* Tableau = nullptr;
    TZov_Feuille* Feuille = nullptr;

    QString Reponse = QStringLiteral("57");
    std::function<QString()> SurEcrire;
    bool Imprimable = false;
    bool Supprimable = true;
    QString Table;
    int64_t IdHistorique = 0;
    int Ecritures = 0;
    QStringList Journal;
    // The supplementary zones' placement, and the record a copy starts from.
    QString Placement;
    qint64 Source = 0;

protected:
    void Charger(const QString& cle) override
    {
        Journal << QStringLiteral("charger ") + cle;
        Nom->SetTexte(cle.isEmpty() ? QString() : QStringLiteral("Client ") + cle);
        // A copy source counts only for a new record: with a key, Source is ignored even when set.
        if (cle.isEmpty() && Source > 0)
            DefinirSourceSupplement(Source);
    }
    QString Ecrire() override
    {
        // Counted before the answer is made, so a SurEcrire that throws still adds one.
        ++Ecritures;
        return SurEcrire ? SurEcrire() : Reponse;
    }
    QString TitreFiche() override { return CleEnreg().isEmpty() ? QStringLiteral("Nouveau client") : Nom->Texte(); }
    TxObjet Designation() override { return TxObjet::La(QStringLiteral("fiche du client")); }
    bool ImpressionPossible() override { return Imprimable; }
    bool SuppressionPossible() override { return Supprimable; }
    bool DemandeImpression(TxDemandeImpression& demande) override
    {
        demande.Titre = TitreFiche();
        return Imprimable;
    }
    bool CibleHistorique(QString& table, int64_t& id) override
    {
        // Both outputs are written even when the answer is false, which happens when Table is
        // empty.
        table = Table;
        id = IdHistorique;
        return !Table.isEmpty();
    }
    QString TableZones() override { return Placement; }
};

} // namespace zov::test
