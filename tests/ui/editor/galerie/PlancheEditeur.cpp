// Sheets of the document editor: a new quote, a stored invoice with its
// lines, a supplier invoice and an internal transfer. Each runs on a scratch
// copy of the model with an administrator signed in.
#include "data/catalogue/Articles.h"
#include "tests/ui/editor/galerie/DossierGalerie.h"
#include "ui/editor/PiecesEnAttente.h"

namespace zov::test {

namespace {

using namespace galerie_editeur;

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

const bool Inscrites = InscrirePlanche(QStringLiteral("editeur-devis-saisie"), QSize(Largeur, Hauteur), PlancheDevisSaisie)
    && InscrirePlanche(QStringLiteral("editeur-devis-nouveau"), QSize(Largeur, Hauteur), PlancheDevisNouveau)
    && InscrirePlanche(QStringLiteral("editeur-facture"), QSize(Largeur, Hauteur), PlancheFacture)
    && InscrirePlanche(QStringLiteral("editeur-facture-fournisseur"), QSize(Largeur, Hauteur), PlancheFactureFournisseur)
    && InscrirePlanche(QStringLiteral("editeur-cession"), QSize(Largeur, Hauteur), PlancheCession);

} // namespace

} // namespace zov::test
