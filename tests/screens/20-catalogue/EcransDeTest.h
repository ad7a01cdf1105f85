#pragma once
// The fixture of the catalogue screens' tests: the small test catalogue, an
// administrator's session, synchronous list reads at 96 dpi, and every
// modal box answered and its texts kept.
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "tests/data/catalogue/CatalogueDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

namespace zov::test {

class EcransDeCatalogue : public Catalogue {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // Each box's labels joined by '|', and its window title.
    QStringList FBoites, FTitres;
    // Answers taken in turn, then FReponse for every other box.
    QList<int> FReponses;
    int FReponse = mrCancel;

    void SetUp() override
    {
        Catalogue::SetUp();
        LectureFondActive = false;
        ForcerPixelsParPouce(96);
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            FTitres << d->windowTitle();
            return FReponses.isEmpty() ? FReponse : FReponses.takeFirst();
        };
    }
    void TearDown() override
    {
        FFenetre.reset();
        SurMontrerModal = nullptr;
        Session().Fermer();
        Catalogue::TearDown();
    }
};

} // namespace zov::test
