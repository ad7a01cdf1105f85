#pragma once
// What the gallery's sheets of screens share: a scratch copy of the model
// opened with the owner signed in, kept by the sheet's view, and a screen of
// a key filling the sheet.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Sections.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace zov::test {

// The owner of the sheets' dossiers signed in, an administrator.
inline void ConnecterPatron()
{
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("patron");
    u.Nom = QStringLiteral("Camille Martin");
    u.EstAdmin = true;
    Session().Ouvrir(u);
}

// The connection on a copy of the model named fichier, the owner signed in;
// all closed with the view. Ouvert is false (and said, for the screens named
// by quoi) without a model or with a connection already open.
class TxDossierPlanche : public QObject {
public:
    TxDossierPlanche(TxVue* vue, const QString& fichier, const char* quoi) : QObject(vue)
    {
        QString modele = qEnvironmentVariable("ZOV_MODELE");
        if (modele.isEmpty())
            modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
        auto dossier = std::make_unique<QTemporaryDir>();
        const QString chemin = dossier->path() + QLatin1Char('/') + fichier;
        if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin)) {
            std::fprintf(stderr, "Base modèle introuvable (%s) : %s sans dossier\n", modele.toUtf8().constData(), quoi);
            return;
        }
        QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
        TxParamsConnexion p;
        p.Chemin = chemin;
        Connexion().Ouvrir(p);
        FDossier = std::move(dossier);
        LectureFondActive = false;
        ConnecterPatron();
    }
    ~TxDossierPlanche() override
    {
        Session().Fermer();
        if (FDossier)
            Connexion().Fermer();
        TxReferences::Vider();
    }
    bool Ouvert() const { return FDossier != nullptr; }

private:
    std::unique_ptr<QTemporaryDir> FDossier;
};

// w filling the sheet's view.
inline void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

// The screen V of that key filling the sheet.
template <class V>
V* PoserEcran(TxVue* vue, const QString& cle)
{
    auto* v = new V(vue);
    v->SetCle(cle);
    Remplir(vue, v);
    return v;
}

// The form F of that key filling the sheet, on that record and page (the
// first without one).
template <class F>
F* Fiche(TxVue* vue, const QString& cle, const QString& enreg, const QString& page)
{
    auto* f = PoserEcran<F>(vue, cle);
    f->Ouvrir(enreg);
    if (!page.isEmpty())
        f->Sections()->Activer(page);
    return f;
}

} // namespace zov::test
