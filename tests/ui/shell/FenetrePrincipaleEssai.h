#pragma once
// Light views, a fake record form, and a main window on a scratch settings
// folder for the main window's tests.
#include "core/Connexion.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/shell/SessionDeTest.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/shell/Fiche.h"
#include "ui/shell/OngletsOuverts.h"
#include "ui/shell/Relais.h"
#include "ui/shell/Shell.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace zov::test {

// What the fake views were told, in order.
inline QStringList& Journal()
{
    static QStringList j;
    return j;
}

class TxVueEssai : public TxVue {
public:
    using TxVue::TxVue;
    bool PeutFermer() override { return !Refuse; }
    void Rafraichir() override { Journal() << QStringLiteral("rafraichir ") + Cle(); }
    bool TailleFenetre(int& l, int& h) override
    {
        l = Largeur;
        h = Hauteur;
        return Largeur > 0;
    }
    bool Refuse = false;
    int Largeur = 0, Hauteur = 0;
};

class TxFicheEssai : public TxVueFiche {
public:
    using TxVueFiche::TxVueFiche;
    bool PeutFermer() override { return !Refuse; }
    void Ouvrir(const QString& cle) override { Journal() << QStringLiteral("ouvrir ") + cle; }
    void VerrouChange() override { Journal() << QStringLiteral("verrou"); }
    void DonneesChangeesAilleurs(const QString& cle) override { Journal() << QStringLiteral("donnees ") + cle; }
    void TableChangeeAilleurs(const QString& t) override { Journal() << QStringLiteral("table ") + t; }
    bool Refuse = false;

protected:
    void Charger(const QString&) override {}
    QString Ecrire() override { return {}; }
    QString TitreFiche() override { return Titre(); }
};

// The light screens of the tests, put back to the placeholder afterwards.
inline const QStringList ClesEssai = {QStringLiteral("TIERS.CLIENTS"), QStringLiteral("VENTES.DEVIS"),
                                      QStringLiteral("VENTES.FACTURES"), QStringLiteral("TIERS.FOURNISSEURS"),
                                      QStringLiteral("CATALOGUE.ARTICLES")};
inline const QString CleFiche = QStringLiteral("TIERS.CLIENTS.FICHE");

class TxEnvironnementShell {
public:
    TxEnvironnementShell()
    {
        Journal().clear();
        TxConnexion::DefinirDossierProgramme(FReglages.path());
        for (const QString& c : ClesEssai)
            TxRegistreVues::Enregistrer<TxVueEssai>(c);
        TxRegistreVues::Enregistrer<TxFicheEssai>(CleFiche);
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            Boites << textes.join(QStringLiteral(" | "));
            return mrOk;
        };
    }
    ~TxEnvironnementShell()
    {
        SurMontrerModal = nullptr;
        SurListeOnglets = nullptr;
        for (const QString& c : ClesEssai)
            TxRegistreVues::Enregistrer(c, TxClasseVue());
        TxRegistreVues::Enregistrer(CleFiche, TxClasseVue());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TxFenetreEcran*>(w))
                delete w;
        ForcerZonesEcrans({});
        ForcerZoneDeTravail({});
        // A theme still being written would make the scratch folder again.
        AttendreThemeEcrit();
        TxConnexion::DefinirDossierProgramme(QString());
    }
    QString Reglages() const { return FReglages.path(); }
    QStringList Boites;

private:
    QTemporaryDir FReglages;
};

// The screen of a real main window: one 1920×1040 screen, no version asked
// of the server, no bell. The test takes the two hooks back afterwards.
inline void PreparerEcranShell()
{
    ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
    ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
    SurVerifierVersion = [](const TxSurVersion& sur) { sur(TxInfoVersion(), {}); };
    SurSonnerie = [] {};
}

// Makes the main window, shows it and starts it; false when it never showed.
[[nodiscard]] inline bool DemarrerShell(std::unique_ptr<TfrmShell>& shell)
{
    shell = std::make_unique<TfrmShell>();
    shell->show();
    if (!QTest::qWaitForWindowExposed(shell.get()))
        return false;
    shell->Demarrer();
    return true;
}

} // namespace zov::test
