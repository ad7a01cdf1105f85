#pragma once
// What the gallery's sheets of the document editor share: a scratch copy of
// the model with an administrator signed in, a customer and a supplier, a
// VAT code; a line; an editor opened inside the sheet.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/lists/LectureFond.h"
#include "data/payments/AppuisPaiements.h"
#include "data/reference/ListesChoix.h"
#include "tests/support/ListesLivrees.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/PiecesEnAttente.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace zov::test::galerie_editeur {

constexpr int Largeur = 1200, Hauteur = 760;

class TxEtatEditeur : public QObject {
public:
    using QObject::QObject;
    ~TxEtatEditeur() override
    {
        Session().Fermer();
        TxPiecesVente::DefinirAppuisTotaux({});
        if (Dossier)
            Connexion().Fermer();
        TxReferences::Vider();
    }
    std::unique_ptr<QTemporaryDir> Dossier;
    int32_t Client = 0, Fournisseur = 0;
};

inline QString ModeleDesEssais()
{
    const QString env = qEnvironmentVariable("ZOV_MODELE");
    return !env.isEmpty() ? env : QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
}

inline void Sql(const QString& sql, const QVariantList& p = {})
{
    Connexion().DansTransaction([&] { Connexion().Executer(sql, p); });
}

// The connection opened on a copy of the model named fichier, kept by etat;
// false (and said) when the model was not built.
inline bool OuvrirCopie(TxEtatEditeur* etat, const QString& fichier)
{
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QLatin1Char('/') + fichier;
    if (!QFileInfo::exists(ModeleDesEssais()) || !QFile::copy(ModeleDesEssais(), chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : éditeur sans dossier\n", ModeleDesEssais().toUtf8().constData());
        return false;
    }
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion params;
    params.Chemin = chemin;
    Connexion().Ouvrir(params);
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    TxReferences::Vider();
    return true;
}

// The totals' supports installed and the administrator signed in.
inline void ConnecterAdministrateur()
{
    TxPiecesVente::InstallerAppuisTotaux();
    ConnecterPatron();
}

// The article type, VAT code, depot, customer and supplier of most sheets.
inline void Garnir(TxEtatEditeur* etat)
{
    ViderListesLivrees({"CATEGORIES_VENTE", "TVA", "DEPOTS"}); // the sheets' own, none of the model's
    Sql(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('N20', 'Normal', 20, TRUE)"));
    Sql(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('CENTRAL', 'Central', TRUE)"));
    Sql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LENOIR', 'CLIENT')"));
    Sql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('PIECAUTO', 'FOURNISSEUR')"));
    etat->Client = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'LENOIR'"), {}, 0);
    etat->Fournisseur = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'PIECAUTO'"), {}, 0);
    Sql(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {etat->Fournisseur});
}

// The payments' hooks installed, taken back with the sheet.
inline void InstallerAppuisPaiementsDeLaPlanche(TxVue* vue)
{
    struct TxRetrait : QObject {
        using QObject::QObject;
        ~TxRetrait() override { RetirerAppuisPaiements(); }
    };
    InstallerAppuisPaiements();
    new TxRetrait(vue);
}

inline TxEtatEditeur* Dossier(TxVue* vue)
{
    auto* etat = new TxEtatEditeur(vue);
    if (!OuvrirCopie(etat, QStringLiteral("EDITEUR.FDB")))
        return etat;
    Garnir(etat);
    ConnecterAdministrateur();
    return etat;
}

inline TxLigneVente Ligne(const char* ref, const char* libelle, double qte, double pu)
{
    TxLigneVente l;
    l.Reference = QString::fromUtf8(ref);
    l.Libelle = QString::fromUtf8(libelle);
    l.Quantite = qte;
    l.Unite = QStringLiteral("U");
    l.PrixUnitaireHt = Monnaie::DepuisDouble(pu);
    l.CodeTva = QStringLiteral("N20");
    l.TauxTva = 20;
    return l;
}

inline TxVueFicheDevis* Editeur(TxVue* vue, const QString& cleVue, const QString& cleEnreg)
{
    auto* f = new TxVueFicheDevis(vue);
    f->SetCle(cleVue);
    f->setGeometry(0, 0, vue->Echelle(Largeur), vue->Echelle(Hauteur));
    f->Ouvrir(cleEnreg);
    f->show();
    return f;
}

} // namespace zov::test::galerie_editeur
