// Sheets of the document editor: a new quote, a stored invoice with its
// lines, a supplier invoice and an internal transfer. Each runs on a scratch
// copy of the model with an administrator signed in.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "data/documents/IngredientsPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "ui/editor/BoiteIngredients.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/PiecesEnAttente.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace zov::test {

namespace {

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

QString ModeleDesEssais()
{
    const QString env = qEnvironmentVariable("ZOV_MODELE");
    return !env.isEmpty() ? env : QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
}

void Sql(const QString& sql, const QVariantList& p = {})
{
    Connexion().DansTransaction([&] { Connexion().Executer(sql, p); });
}

TxEtatEditeur* Dossier(TxVue* vue)
{
    auto* etat = new TxEtatEditeur(vue);
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/EDITEUR.FDB");
    if (!QFileInfo::exists(ModeleDesEssais()) || !QFile::copy(ModeleDesEssais(), chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : éditeur sans dossier\n", ModeleDesEssais().toUtf8().constData());
        return etat;
    }
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion params;
    params.Chemin = chemin;
    Connexion().Ouvrir(params);
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    TxReferences::Vider();
    Sql(QStringLiteral("INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) VALUES ('UNITE', 'Unité', 'UNITE')"));
    Sql(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('N20', 'Normal', 20, TRUE)"));
    Sql(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('CENTRAL', 'Central', TRUE)"));
    Sql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LENOIR', 'CLIENT')"));
    Sql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('PIECAUTO', 'FOURNISSEUR')"));
    etat->Client = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'LENOIR'"), {}, 0);
    etat->Fournisseur = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'PIECAUTO'"), {}, 0);
    Sql(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {etat->Fournisseur});
    TxPiecesVente::InstallerAppuisTotaux();
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("patron");
    u.Nom = QStringLiteral("Camille Martin");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    return etat;
}

TxLigneVente Ligne(const char* ref, const char* libelle, double qte, double pu)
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

void Editeur(TxVue* vue, const QString& cleVue, const QString& cleEnreg)
{
    auto* f = new TxVueFicheDevis(vue);
    f->SetCle(cleVue);
    f->setGeometry(0, 0, vue->Echelle(Largeur), vue->Echelle(Hauteur));
    f->Ouvrir(cleEnreg);
    f->show();
}

std::function<void()> PlancheDevisNouveau(TxVue* vue, bool)
{
    if (!Dossier(vue)->Dossier)
        return {};
    Editeur(vue, QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    return {};
}

std::function<void()> PlancheFacture(TxVue* vue, bool)
{
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    TxPieceVente p = TxPiecesVente::NouvellePourClient(etat->Client, QStringLiteral("FACCLI"));
    p.Facturation.Nom = QStringLiteral("Garage Lenoir");
    p.Objet = QStringLiteral("Révision 60 000 km");
    p.ReferenceClient = QStringLiteral("BC-2291");
    p.Lignes = {Ligne("FH-203", "Filtre à huile", 1, 12.5), Ligne("HM-5W30", "Huile moteur 5W30", 4.5, 9.8),
                Ligne("MO", "Main-d'œuvre vidange", 1.5, 58)};
    const qint64 id = TxPiecesVente::EnregistrerBrouillon(p);
    Editeur(vue, QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    return {};
}

std::function<void()> PlancheFactureFournisseur(TxVue* vue, bool)
{
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(etat->Fournisseur, QStringLiteral("FACFOU"));
    p.Facturation.Nom = QStringLiteral("Pièces Auto Distribution");
    p.ReferenceFournisseur = QStringLiteral("FA-88120");
    p.Lignes = {Ligne("PL-114", "Plaquettes avant", 10, 21.4), Ligne("DS-280", "Disques ventilés", 4, 38.9)};
    Editeur(vue, QStringLiteral("ACHATS.FACTURES.FICHE"), DeposerPieceEnAttente(p));
    return {};
}

std::function<void()> PlancheCession(TxVue* vue, bool)
{
    if (!Dossier(vue)->Dossier)
        return {};
    TxPieceVente p = TxPiecesVente::Nouvelle(QStringLiteral("CESINT"));
    p.Objet = QStringLiteral("Pneus pour le véhicule de courtoisie");
    p.Lignes = {Ligne("PN-205", "Pneu 205/55 R16", 4, 61)};
    Editeur(vue, QStringLiteral("VENTES.CESSIONS.FICHE"), DeposerPieceEnAttente(p));
    return {};
}

int32_t ArticleGalerie(const char* code, const char* libelle, const char* type, double prix,
                       const QVector<TxComposanteArticle>& composantes = {}, bool impose = false)
{
    TxArticle a = TxArticles::Nouveau(QLatin1String(type));
    a.Code = QLatin1String(code);
    a.Libelle = QString::fromUtf8(libelle);
    a.GestionStock = true;
    a.CodeTva = QStringLiteral("N20");
    a.PrixBaseHt = Monnaie::DepuisDouble(prix);
    a.Composantes = composantes;
    a.ComposeImpose = impose;
    return TxArticles::Enregistrer(a);
}

TxComposanteArticle Composante(int32_t id, double q)
{
    TxComposanteArticle c;
    c.IdComposant = id;
    c.Quantite = q;
    c.Imprimer = true;
    return c;
}

// A quote typed line by line: a composed article spread over its imposed
// price, a bill of materials, a typed price and the stock of the current row.
std::function<void()> PlancheDevisSaisie(TxVue* vue, bool)
{
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    for (const char* t : {"COMPOSE", "NOMENCLATURE"})
        Sql(QStringLiteral("INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) VALUES (?, ?, ?)"),
            {QLatin1String(t), QLatin1String(t), QLatin1String(t)});
    Sql(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', 'Unité', 0) "
                       "MATCHING (CODE)"));
    TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("2"));
    const int32_t courroie = ArticleGalerie("COURROIE", "Courroie de distribution", "UNITE", 80);
    const int32_t galet = ArticleGalerie("GALET", "Galet tendeur", "UNITE", 40);
    const int32_t pompe = ArticleGalerie("POMPE", "Pompe à eau", "UNITE", 60);
    ArticleGalerie("KITDIST", "Kit de distribution", "COMPOSE", 150,
                   {Composante(courroie, 1), Composante(galet, 1), Composante(pompe, 1)}, true);
    ArticleGalerie("BLOCMOT", "Bloc moteur reconditionné", "NOMENCLATURE", 1250,
                   {Composante(courroie, 1), Composante(galet, 2)});
    ArticleGalerie("FH-203", "Filtre à huile", "UNITE", 12.5);
    TxPieceVente p = TxPiecesVente::NouvellePourClient(etat->Client, QStringLiteral("DEVCLI"));
    p.Facturation.Nom = QStringLiteral("Garage Lenoir");
    p.Objet = QStringLiteral("Distribution et moteur");
    auto* f = new TxVueFicheDevis(vue);
    f->SetCle(QStringLiteral("VENTES.DEVIS.FICHE"));
    f->setGeometry(0, 0, vue->Echelle(Largeur), vue->Echelle(Hauteur));
    f->Ouvrir(DeposerPieceEnAttente(p));
    f->show();
    f->SaisirCellule(0, clRef, QStringLiteral("KITDIST"));
    f->SaisirCellule(4, clRef, QStringLiteral("BLOCMOT"));
    f->SaisirCellule(7, clRef, QStringLiteral("FH-203"));
    f->SaisirCellule(7, clQte, QStringLiteral("2"));
    f->SaisirCellule(7, clPu, QStringLiteral("10,90"));
    f->FeLignes->PoserCourante(7, clPu);
    f->LireStockDeLaLigne();
    return {};
}

// The payments' hooks taken back with the sheet.
class TxRetraitPaiements : public QObject {
public:
    using QObject::QObject;
    ~TxRetraitPaiements() override { RetirerAppuisPaiements(); }
};

// An invoice paid in two instalments whose first was typed: the plan and
// the link back to the payment mode.
std::function<void()> PlancheFactureEcheancier(TxVue* vue, bool)
{
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    Sql(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE) VALUES ('DEUXFOIS', 'En deux fois')"));
    Sql(QStringLiteral("INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS) VALUES "
                       "('DEUXFOIS', 1, 50, 0)"));
    Sql(QStringLiteral("INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS) VALUES "
                       "('DEUXFOIS', 2, 50, 30)"));
    InstallerAppuisPaiements();
    new TxRetraitPaiements(vue);
    TxReferences::Vider();
    TxPieceVente p = TxPiecesVente::NouvellePourClient(etat->Client, QStringLiteral("FACCLI"));
    p.Facturation.Nom = QStringLiteral("Garage Lenoir");
    p.Objet = QStringLiteral("Embrayage complet");
    p.ModeReglement = QStringLiteral("DEUXFOIS");
    p.Lignes = {Ligne("KIT-EMB", "Kit d'embrayage", 1, 420), Ligne("MO", "Main-d'œuvre embrayage", 4, 58)};
    const qint64 id = TxPiecesVente::EnregistrerBrouillon(p);
    auto* f = new TxVueFicheDevis(vue);
    f->SetCle(QStringLiteral("VENTES.FACTURES.FICHE"));
    f->setGeometry(0, 0, vue->Echelle(Largeur), vue->Echelle(Hauteur));
    f->Ouvrir(QString::number(id));
    f->show();
    QString message;
    f->EcrireCelluleEcheance(0, 2, QStringLiteral("250"), message);
    return {};
}

// The paint-ingredients box of a body-shop invoice, held by the sheet.
class TxGardeBoite : public QObject {
public:
    using QObject::QObject;
    std::unique_ptr<TxBoiteIngredients> Boite;
};

std::function<void()> PlancheIngredients(TxVue* vue, bool)
{
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.INGREDIENT_BASE"), QStringLiteral("9"));
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.SUPPLEMENT"), QStringLiteral("5"));
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.PRISE_EN_CHARGE"), QStringLiteral("0,5"));
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.PLAFOND_MIN"), QStringLiteral("50"));
    TxAbattementPeinture palier;
    palier.HeuresMin = 10;
    palier.Taux = 10;
    TxAbattementsPeinture::Enregistrer(palier);
    TxPieceVente p = TxPiecesVente::NouvellePourClient(etat->Client, QStringLiteral("FACCLI"));
    TxLigneVente l = Ligne("MO-PEINT", "Peinture aile avant droite", 12, 62);
    l.Ingredient = true;
    p.Lignes = {l};
    p.CalculerTotaux();
    auto* garde = new TxGardeBoite(vue);
    garde->Boite = std::make_unique<TxBoiteIngredients>(p);
    QWidget* fenetre = garde->Boite->Form;
    fenetre->setParent(vue, Qt::Widget);
    fenetre->move(vue->Echelle(20), vue->Echelle(20));
    fenetre->show();
    return {};
}

const bool Inscrites = InscrirePlanche(QStringLiteral("editeur-devis-saisie"), QSize(Largeur, Hauteur), PlancheDevisSaisie)
    && InscrirePlanche(QStringLiteral("editeur-devis-nouveau"), QSize(Largeur, Hauteur), PlancheDevisNouveau)
    && InscrirePlanche(QStringLiteral("editeur-facture"), QSize(Largeur, Hauteur), PlancheFacture)
    && InscrirePlanche(QStringLiteral("editeur-facture-fournisseur"), QSize(Largeur, Hauteur), PlancheFactureFournisseur)
    && InscrirePlanche(QStringLiteral("editeur-cession"), QSize(Largeur, Hauteur), PlancheCession)
    && InscrirePlanche(QStringLiteral("editeur-facture-echeancier"), QSize(Largeur, Hauteur), PlancheFactureEcheancier)
    && InscrirePlanche(QStringLiteral("editeur-ingredients"), QSize(1040, 420), PlancheIngredients);

} // namespace

} // namespace zov::test
