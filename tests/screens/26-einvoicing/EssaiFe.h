#pragma once
// The e-invoice dossier for the windows' tests: a session, the platform
// played by the TLS peer, every dialog answered in turn by the test (a window
// not answered is closed), and the save question answered with a file of the
// test's own folder.
#include "core/Session.h"
#include "einvoice/Accord.h"
#include "einvoice/Plateformes.h"
#include "tests/einvoice/DossierFe.h"
#include "tests/einvoice/ServiceJetons.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"

#include <QDialog>
#include <QTemporaryDir>

#include <functional>

namespace zov::test {

using TxReponse = std::function<int(QDialog*)>;

class EssaiFe : public DossierFe {
protected:
    void SetUp() override;
    void TearDown() override;

    void Session(bool admin, const TxDictionnaireDroits& droits = {});
    // The dossier's platform: "MANUEL", "SUPERPDP" (the peer's application).
    void Plateforme(const char* code, bool aLaMain = false);
    qint64 Facture(const char* type = "FACCLI", const char* prix = "50.00");

    // The labels of a dialog joined by "|", its title first.
    static QString Textes(QDialog* d);
    template <class T> static T* Ctl(QDialog* d, const char* nom) { return d->findChild<T*>(QLatin1String(nom)); }
    // Presses the visible, enabled button of that label (a failure otherwise).
    static TxReponse Clic(const QString& libelle);
    static TxReponse Clic(const char* libelle) { return Clic(QString::fromUtf8(libelle)); }
    // Looks at the dialog, then presses the button.
    static TxReponse Voir(const std::function<void(QDialog*)>& voir, const char* libelle);
    bool Vu(const QString& texte) const;
    bool Vu(const char* texte) const { return Vu(QString::fromUtf8(texte)); }
    QString Vus() const { return FVus.join(QStringLiteral("\n--\n")); }

    TxAutoriteEssai FAutorite;
    TxServiceJetons FService;
    QList<TxReponse> FSuite;
    QStringList FVus;
    QStringList FDemandes; // save questions: title|filters|proposed name
    QString FChemin;       // the answer to the save question; empty: cancelled
    QTemporaryDir FDossier;
};

} // namespace zov::test
