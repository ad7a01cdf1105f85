#pragma once
// A list screen of generated customers shown in a window of a fresh
// embedded dossier; every box it opens is recorded and answered from a
// queue (Oui when the queue is empty).
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/lists/support/ListeClientsEssai.h"
#include "ui/foundation/Dialogues.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <memory>

namespace zov::test {

class EcranListeEssai : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ReglagesListeEssai() = {};
        LectureFondActive = false;
        SurMontrerModal = [this](QDialog* d) {
            if (Pilote && Pilote(d))
                return d->result();
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                if (!e->Texte().trimmed().isEmpty())
                    textes << e->Texte();
            Boites << textes.join(QStringLiteral(" | "));
            if (Reponses.empty())
                return mrYes;
            const int r = Reponses.front();
            Reponses.pop_front();
            return r;
        };
    }
    void TearDown() override
    {
        SurMontrerModal = nullptr;
        SurOuvrirFiche = nullptr;
        SurImprimer = nullptr;
        SurOuvrirEcran = nullptr;
        SurDemanderFichierExport = nullptr;
        Fenetre.reset();
        Session().Fermer();
        EXPECT_TRUE(AttendreLecturesFond(20000));
        TestBaseEmbarquee::TearDown();
    }
    void SessionAdmin()
    {
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().DefinirDroits({});
        Session().Ouvrir(u);
    }
    void SessionLimitee(const TxDictionnaireDroits& droits)
    {
        TxUtilisateur u;
        u.Id = 4;
        u.Code = QStringLiteral("U4");
        Session().DefinirDroits(droits);
        Session().Ouvrir(u);
    }
    // The screen built, shown and activated once.
    TxListeClientsEssai* Ouvrir(int largeur = 1200, bool activer = true)
    {
        Fenetre = std::make_unique<TxFenetreEssai>(largeur, 600);
        Vue = new TxListeClientsEssai();
        Vue->SetCle(QStringLiteral("TIERS.CLIENTS"));
        Fenetre->Montrer(Vue);
        if (activer) {
            Vue->Activer();
            EXPECT_TRUE(AttendreFin());
        }
        return Vue;
    }
    bool AttendreFin()
    {
        return Attendre([this] { return !Vue->Grille()->LectureEnCours() && !Vue->Grille()->MinuterieActive(); }, 20000);
    }
    std::unique_ptr<TxFenetreEssai> Fenetre;
    TxListeClientsEssai* Vue = nullptr;
    QStringList Boites;
    std::deque<int> Reponses;
    // Drives a dialog itself when it answers true (the result is the dialog's).
    std::function<bool(QDialog*)> Pilote;
};

} // namespace zov::test
