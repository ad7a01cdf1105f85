#pragma once
// What the banking screen tests share: a fresh dossier with an administrator
// session, the screens shown in a test window, the boxes recorded and
// answered, and a few rows written straight to the tables.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/reference/ListesChoix.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Fiche.h"
#include "ui/lists/Fichier.h"

#include <QCoreApplication>
#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

namespace zov::test {

// Every box shown, its labels joined by " | "; answered by the queued
// answers, else by its only button.
class TxBoitesBanque {
public:
    TxBoitesBanque()
    {
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            Textes << textes.join(QStringLiteral(" | "));
            const auto boutons = d->findChildren<TZov_Bouton*>();
            if (!FReponses.empty()) {
                const int r = FReponses.front();
                FReponses.pop_front();
                return r;
            }
            if (boutons.size() == 1)
                return boutons[0]->ModalResult();
            ADD_FAILURE() << "boîte imprévue : " << qPrintable(Textes.last());
            return int(mrCancel);
        };
    }
    ~TxBoitesBanque() { SurMontrerModal = nullptr; }
    void Repondre(int r) { FReponses.push_back(r); }
    QString Derniere() const { return Textes.isEmpty() ? QString() : Textes.last(); }

    QStringList Textes;

private:
    std::deque<int> FReponses;
};

class EcranBanque : public TestBaseEmbarquee {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;

    void SetUp() override;
    void TearDown() override;

    TxVueFichier* Liste(const QString& cle);
    template <class F>
    F* Fiche(const QString& cle, const QString& enreg = QString())
    {
        FFenetre = std::make_unique<TxFenetreEssai>(760, 600);
        auto* f = dynamic_cast<F*>(TxRegistreVues::Classe(cle)(nullptr));
        EXPECT_NE(f, nullptr) << cle.toStdString();
        if (!f)
            return nullptr;
        f->SetCle(cle);
        FFenetre->Montrer(f);
        f->Ouvrir(enreg);
        QCoreApplication::processEvents();
        return f;
    }

    static void Ecrire(const QString& sql, const QVariantList& p = {});
    static qint64 Entier(const QString& sql, const QVariantList& p = {});
    static QString Texte(const QString& sql, const QVariantList& p = {});
    static int32_t Client(const QString& code, const QString& modeReglement = {});
    static int32_t Fournisseur(const QString& code);
    static int32_t Banque(const QString& code, bool parDefaut = false);
    static void ReglementClient(int32_t client, const QString& moyen, int32_t banque);
    static void ReglementFournisseur(int32_t fournisseur, const QString& moyen, int32_t banque);
    static void ImposerLongueur(int longueur);
    // The field left as the keyboard leaves it.
    static void Quitter(QWidget* champ);
};

} // namespace zov::test
