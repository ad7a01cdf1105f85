// Received supplier invoices on screen: the list of those waiting to be
// matched, their intake from a file or from paper, and the matching that
// makes the validated supplier invoice.
#include "screens/24-banking/FacturesRecues.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "einvoice/FacturX.h"
#include "einvoice/LectureXml.h"
#include "screens/23-payments/Paiements.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Fichier.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <memory>

namespace zov {

namespace R = TxFacturesRecues;

namespace {

QString Montant(Monnaie m) { return FormaterDecimales(m, 2); }
QString Jour(DateHeure d) { return d.EstVide() ? QString() : FormaterDateCourte(d.VersDate()); }
QString Quantite(double q) { return FormaterAuPlus(q, 4); }

TxColonneTableau Fige(const char* cle, const QString& titre, int largeur, bool droite)
{
    TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, ceFige);
    c.Decimales = 2;
    c.Droite = droite;
    return c;
}

QString NomFournisseur(int32_t id)
{
    if (id <= 0)
        return Traduire("(aucun fournisseur)");
    return Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT TRIM(T.CODE) || '  -  ' || COALESCE((SELECT FIRST 1 TRIM(A.NOM) FROM TIERS_ADRESSES A "
                       "WHERE A.ID_TIERS = T.ID_TIERS ORDER BY IIF(A.FACTURATION_PRINCIPALE IS TRUE, 0, 1), A.ORDRE, "
                       "A.ID_ADRESSE), '') FROM TIERS T WHERE T.ID_TIERS = ?"),
        {id}, QString()));
}

} // namespace

QString xOrigineFactureRecue(const TxFactureRecue& f)
{
    if (!f.EstFE())
        return Traduire("Papier");
    return Format(Traduire("Fichier %s"), {f.Format == QLatin1String("FACTURX") ? QStringLiteral("Factur-X") : f.Format});
}

// ----- The list ------------------------------------------------------------------------------

TxDialogueFacturesRecues::TxDialogueFacturesRecues(TxFenetreDialogue* form, int32_t idFournisseur)
    : QObject(form), FForm(form), FIdFournisseur(idFournisseur)
{
}

QString TxDialogueFacturesRecues::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FLignes.size())
        return {};
    const TxFactureRecue& f = FLignes[r];
    switch (c) {
    case 0: return Jour(f.DateDocument);
    case 1: return f.CodeTiers;
    case 2: return f.NomTiers;
    case 3: return f.Reference;
    case 4: return xOrigineFactureRecue(f);
    case 5: return Montant(f.TotalHt);
    case 6: return Montant(f.TotalTtc);
    case 7: return f.Note;
    default: return {};
    }
}

void TxDialogueFacturesRecues::Charger()
{
    FLignes = R::AFacturer(FIdFournisseur);
    FTab->SetNbLignes(int(FLignes.size()));
    FTab->Rafraichir();
    FEti->SetTexte(FLignes.isEmpty() ? Traduire("Aucune facture reçue à pointer.")
                                     : Format(Traduire("%d facture(s) reçue(s) à pointer. « Pointer… » les rapproche des bons de "
                                                       "réception et des commandes, puis crée la facture fournisseur."),
                                              {int(FLignes.size())}));
}

bool TxDialogueFacturesRecues::Courante(qint64& id) const
{
    const int l = FTab->LigneCourante();
    if (l < 0 || l >= FLignes.size()) {
        Alerter(Traduire("Choisissez d'abord une facture reçue dans la liste."));
        return false;
    }
    id = FLignes[l].Id;
    return true;
}

bool TxDialogueFacturesRecues::LireFichier(const QString& chemin)
{
    QFile fichier(chemin);
    const bool pdf = chemin.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    const qint64 plafond = pdf ? PlafondFluxFacturX : PlafondLectureXml;
    if (fichier.size() > plafond) {
        Alerter(Format(Traduire("Ce fichier fait plus de %s Mo : il n'est pas lu."), {QString::number(plafond >> 20)}));
        return false;
    }
    if (!fichier.open(QIODevice::ReadOnly)) {
        AfficherErreur(Format(Traduire("Le fichier n'a pas pu être lu : %s"), {fichier.errorString()}));
        return false;
    }
    const QByteArray octets = fichier.readAll();
    try {
        TxFactureRecue f = R::DepuisFichier(octets, QFileInfo(chemin).fileName());
        if (f.IdTiers <= 0) {
            Informer(Traduire("Le vendeur de cette facture n'est pas reconnu parmi les fournisseurs : choisissez-le."));
            int32_t id = FIdFournisseur;
            if (!ChoisirFournisseur(id) || id <= 0)
                return false;
            f.IdTiers = id;
        }
        if (!f.Manques.isEmpty()) {
            QStringList premiers = f.Manques.mid(0, 8);
            if (f.Manques.size() > 8)
                premiers << Format(Traduire("… et %d autre(s)."), {int(f.Manques.size() - 8)});
            Informer(Traduire("La lecture a laissé de côté :") + QStringLiteral("\n") + premiers.join(QStringLiteral("\n")));
        }
        R::Enregistrer(f);
    } catch (const std::exception& e) {
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
        return false;
    }
    Charger();
    return true;
}

void TxDialogueFacturesRecues::ClicFichier()
{
    QString chemin;
    if (!DemanderFichierOuvrir(FForm, Traduire("Facture électronique reçue"),
                               Traduire("Factures électroniques (*.xml;*.pdf)|*.xml;*.pdf|Tous les fichiers (*.*)|*.*"), chemin))
        return;
    LireFichier(chemin);
}

void TxDialogueFacturesRecues::ClicPapier()
{
    TxFactureRecue f = R::Nouvelle(FIdFournisseur);
    if (xSaisirFactureRecue(f))
        Charger();
}

void TxDialogueFacturesRecues::ClicModifier()
{
    qint64 id = 0;
    if (!Courante(id))
        return;
    TxFactureRecue f = R::Lire(id);
    if (xSaisirFactureRecue(f))
        Charger();
}

void TxDialogueFacturesRecues::ClicSupprimer()
{
    qint64 id = 0;
    if (!Courante(id))
        return;
    if (!Confirmer(Format(Traduire("Supprimer la facture reçue %s ?"), {FLignes[FTab->LigneCourante()].Reference})))
        return;
    try {
        R::Supprimer(id);
    } catch (const std::exception& e) {
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
        return;
    }
    Charger();
}

void TxDialogueFacturesRecues::ClicVoir()
{
    qint64 id = 0;
    if (Courante(id))
        xVoirDocumentRecu(id);
}

void xVoirDocumentRecu(qint64 id)
{
    QString nom;
    QByteArray contenu;
    try {
        contenu = R::LireFichier(id, nom);
    } catch (const std::exception& e) {
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
        return;
    }
    if (contenu.isEmpty()) {
        Informer(Traduire("Aucun document n'est joint à cette facture reçue."));
        return;
    }
    // The stored name comes from outside: cleaned, written in the private
    // folder, owner-only and never executable, then handed to the desktop.
    const QString propre = xNomDeFichier(nom.trimmed().isEmpty() ? QStringLiteral("facture-recue.pdf") : nom);
    try {
        const QString chemin = EcrireFichierPrive(DossierPrive(QStringLiteral("factures-recues")),
                                                  QStringLiteral("Zov-%1-%2").arg(id).arg(propre), contenu);
        OuvrirAvecLeBureau(chemin);
    } catch (const std::exception& e) {
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
    }
}

void TxDialogueFacturesRecues::ClicPointer()
{
    qint64 id = 0;
    if (!Courante(id))
        return;
    const qint64 piece = xPointerFactureRecue(id);
    if (piece <= 0)
        return;
    FIdPiece = piece;
    FForm->done(mrOk);
}

TxFenetreDialogue* CreerDialogueFacturesRecues(int32_t idFournisseur, TxDialogueFacturesRecues*& etat)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire("Factures reçues à pointer"), 1000, 600);
    auto* d = new TxDialogueFacturesRecues(f, idFournisseur);
    etat = d;
    QWidget* c = f;
    AjouterEtiquette(c,
                     idFournisseur > 0 ? Format(Traduire("Les factures reçues de %s, pas encore facturées."),
                                                {NomFournisseur(idFournisseur)})
                                       : Traduire("Les factures reçues des fournisseurs, sur papier ou en fichier, pas encore "
                                                  "facturées."),
                     20, 12, 960, TxRoleTexte::rtFaible);
    d->FTab = xPlacer(new TZov_Tableau, c, 20, 44, 960, 400);
    d->FTab->setObjectName(QStringLiteral("Recues"));
    d->FTab->SetLignesLibres(false);
    d->FTab->SetLectureSeule(true);
    d->FTab->SetMessageVide(Traduire("Aucune facture reçue à pointer."));
    d->FTab->DefinirColonnes({Fige("DATE", Traduire("Date"), 95, false), Fige("CODE", Traduire("Fournisseur"), 105, false),
                              Fige("NOM", Traduire("Nom"), 175, false), Fige("REFERENCE", Traduire("Référence"), 130, false),
                              Fige("ORIGINE", Traduire("Origine"), 105, false), Fige("HT", Traduire("HT"), 100, true),
                              Fige("TTC", Traduire("TTC"), 100, true), Fige("NOTE", Traduire("Note"), 140, false)});
    d->FTab->OnLireCellule = [d](QObject*, int r, int col) { return d->LireCellule(r, col); };
    d->FTab->OnDoubleClic = [d](QObject*) { d->ClicModifier(); };
    d->FEti = xPlacer(new TZov_Etiquette, c, 20, 452, 960, 40);
    d->FEti->SetMultiligne(true);
    struct TxAction {
        const char* Nom;
        const char* Libelle;
        int X, Largeur;
        void (TxDialogueFacturesRecues::*Clic)();
        TxGenreBouton Genre;
    };
    const TxAction actions[] = {
        {"Fichier", "Lire un fichier…", 20, 150, &TxDialogueFacturesRecues::ClicFichier, TxGenreBouton::gbSecondaire},
        {"Papier", "Saisir une facture papier…", 180, 210, &TxDialogueFacturesRecues::ClicPapier, TxGenreBouton::gbSecondaire},
        {"Modifier", "Modifier…", 400, 100, &TxDialogueFacturesRecues::ClicModifier, TxGenreBouton::gbSecondaire},
        {"Supprimer", "Supprimer", 510, 100, &TxDialogueFacturesRecues::ClicSupprimer, TxGenreBouton::gbDiscret},
        {"Voir", "Voir le document", 620, 150, &TxDialogueFacturesRecues::ClicVoir, TxGenreBouton::gbSecondaire},
        {"Pointer", "Pointer…", 780, 80, &TxDialogueFacturesRecues::ClicPointer, TxGenreBouton::gbPrimaire},
    };
    for (const TxAction& a : actions) {
        TZov_Bouton* b = AjouterBouton(c, Traduire(QString::fromUtf8(a.Libelle)), a.X, 504, a.Largeur, a.Genre);
        b->setObjectName(QString::fromLatin1(a.Nom));
        auto clic = a.Clic;
        b->OnClick = [d, clic](QObject*) { (d->*clic)(); };
    }
    TZov_Bouton* fermer = AjouterBouton(c, Traduire("Fermer"), 870, 504, 110, TxGenreBouton::gbSecondaire);
    fermer->SetModalResult(mrCancel);
    d->Charger();
    return f;
}

qint64 ChoisirFactureRecue(int32_t idFournisseur)
{
    if (!ExigerDroit(QStringLiteral("ACHATS.FACTURES"), dCreer))
        return 0;
    TxDialogueFacturesRecues* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueFacturesRecues(idFournisseur, d));
    MontrerModal(f.get());
    return d->FIdPiece;
}

// ----- Paper entry ---------------------------------------------------------------------------

bool xSaisirFactureRecue(TxFactureRecue& facture)
{
    const bool fe = facture.EstFE();
    const bool figee = fe || facture.Facturee();
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(
        fe ? Traduire("Facture électronique reçue") : Traduire("Facture papier reçue"), 720, 420));
    QWidget* c = f.get();
    auto idTiers = std::make_shared<int32_t>(facture.IdTiers);
    TZov_Etiquette* tiers = AjouterEtiquette(c, NomFournisseur(*idTiers), 20, 20, 520, TxRoleTexte::rtTitre);
    tiers->setObjectName(QStringLiteral("Fournisseur"));
    if (!figee) {
        TZov_Bouton* choisir = AjouterBouton(c, Traduire("Fournisseur…"), 560, 14, 140, TxGenreBouton::gbSecondaire);
        choisir->setObjectName(QStringLiteral("ChoisirFournisseur"));
        choisir->OnClick = [idTiers, tiers](QObject*) {
            int32_t id = *idTiers;
            if (ChoisirFournisseur(id) && id > 0) {
                *idTiers = id;
                tiers->SetTexte(NomFournisseur(id));
            }
        };
    }
    auto* reference = xPlacer(new TZov_Champ, c, 20, 60, 220, 55);
    reference->setObjectName(QStringLiteral("Reference"));
    reference->SetTitre(Traduire("Référence du fournisseur"));
    reference->SetLongueurMax(35);
    reference->SetTexte(facture.Reference);
    auto* date = xPlacer(new TZov_Date, c, 260, 60, 180, 55);
    date->setObjectName(QStringLiteral("DateDocument"));
    date->SetTitre(Traduire("Date du document"));
    date->SetValeur(facture.DateDocument);
    auto* echeance = xPlacer(new TZov_Date, c, 460, 60, 180, 55);
    echeance->setObjectName(QStringLiteral("DateEcheance"));
    echeance->SetTitre(Traduire("Échéance"));
    echeance->SetValeur(facture.DateEcheance);

    auto nombre = [c](const char* nom, const QString& titre, int x, double valeur, bool pourcent) {
        auto* n = xPlacer(new TZov_Nombre, c, x, 130, 150, 55);
        n->setObjectName(QString::fromLatin1(nom));
        n->SetTitre(titre);
        n->SetDecimales(2);
        n->SetMinimum(pourcent ? 0 : -99999999);
        n->SetMaximum(pourcent ? 100 : 99999999);
        n->SetUnite(pourcent ? QStringLiteral("%") : QStringLiteral("€"));
        n->SetValeur(valeur);
        return n;
    };
    const double taux0 = facture.Tva.isEmpty() ? 20 : facture.Tva[0].Taux;
    TZov_Nombre* ht = nombre("TotalHt", Traduire("Total HT"), 20, facture.TotalHt.VersDouble(), false);
    TZov_Nombre* taux = nombre("Taux", Traduire("Taux de TVA"), 190, taux0, true);
    TZov_Nombre* tva = nombre("TotalTva", Traduire("TVA"), 360, facture.TotalTva.VersDouble(), false);
    TZov_Nombre* ttc = nombre("TotalTtc", Traduire("Total TTC"), 530, facture.TotalTtc.VersDouble(), false);
    const bool plusieursTaux = facture.Tva.size() > 1;
    if (plusieursTaux)
        taux->SetLectureSeule(true);
    auto proposer = [ht, taux, tva, ttc, plusieursTaux](QObject*) {
        if (plusieursTaux)
            return;
        const Monnaie montant = R::AuCentime(ht->Valeur() * taux->Valeur() / 100);
        tva->SetValeur(montant.VersDouble());
        ttc->SetValeur((R::AuCentime(ht->Valeur()) + montant).VersDouble());
    };
    if (!figee) {
        ht->OnChange = proposer;
        taux->OnChange = proposer;
    }
    auto* note = xPlacer(new TZov_Champ, c, 20, 200, 680, 55);
    note->setObjectName(QStringLiteral("Note"));
    note->SetTitre(Traduire("Note"));
    note->SetLongueurMax(250);
    note->SetTexte(facture.Note);
    if (figee) {
        for (TZov_ChampBase* champ : std::initializer_list<TZov_ChampBase*>{reference, date, echeance, ht, taux, tva, ttc})
            champ->SetLectureSeule(true);
        AjouterEtiquette(c,
                         fe ? Traduire("Une facture lue d'un fichier garde ce que dit le fichier : seule sa note change.")
                            : Traduire("Une facture déjà facturée ne change plus que par sa note."),
                         20, 270, 680, TxRoleTexte::rtFaible);
    } else if (plusieursTaux) {
        AjouterEtiquette(c, Traduire("Cette facture a plusieurs taux de TVA : ses lignes de TVA sont gardées."), 20, 270, 680,
                         TxRoleTexte::rtFaible);
    }
    // The stored document, not one chosen during this entry.
    if (facture.Id > 0 && facture.AvecFichier) {
        TZov_Bouton* voir = AjouterBouton(c, Traduire("Voir le document"), 20, 360, 170, TxGenreBouton::gbSecondaire);
        voir->setObjectName(QStringLiteral("Voir"));
        const qint64 id = facture.Id;
        voir->OnClick = [id](QObject*) { xVoirDocumentRecu(id); };
    }
    TZov_Bouton* annuler = AjouterBouton(c, Traduire("Annuler"), 460, 360, 110, TxGenreBouton::gbSecondaire);
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* enregistrer = AjouterBouton(c, Traduire("Enregistrer"), 580, 360, 120, TxGenreBouton::gbPrimaire);
    enregistrer->setObjectName(QStringLiteral("Enregistrer"));
    TxFenetreDialogue* form = f.get();
    enregistrer->OnClick = [&, form](QObject*) {
        TxFactureRecue n = facture;
        n.Note = Rogner(note->Texte());
        if (!figee) {
            n.IdTiers = *idTiers;
            n.Reference = Rogner(reference->Texte());
            n.DateDocument = date->Valeur();
            n.DateEcheance = echeance->Valeur();
            n.TotalHt = R::AuCentime(ht->Valeur());
            n.TotalTva = R::AuCentime(tva->Valeur());
            n.TotalTtc = R::AuCentime(ttc->Valeur());
            if (!plusieursTaux) {
                n.Tva.clear();
                if (!n.TotalHt.EstNul() || !n.TotalTva.EstNul())
                    n.Tva.push_back({taux->Valeur(), n.TotalHt, n.TotalTva});
            }
            const QString refus = R::Verifier(n);
            if (!refus.isEmpty()) {
                Alerter(refus);
                return;
            }
        }
        try {
            R::Enregistrer(n);
        } catch (const std::exception& e) {
            AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
            return;
        }
        facture = n;
        form->done(mrOk);
    };
    return MontrerModal(form) == mrOk;
}

// ----- Matching ------------------------------------------------------------------------------

TxDialoguePointage::TxDialoguePointage(TxFenetreDialogue* form, const TxFactureRecue& facture)
    : QObject(form), FForm(form), FFacture(facture)
{
}

QString TxDialoguePointage::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FLignes.size())
        return {};
    const TxLignePointage& l = FLignes[r];
    const bool directe = l.Source == QLatin1String("DIRECTE");
    switch (c) {
    case 0: return l.Prise_() ? QStringLiteral("1") : QString();
    case 1: return directe ? Traduire("Directe") : l.Source == QLatin1String("BON") ? Traduire("Bon") : Traduire("Commande");
    case 2: return l.NumeroPiece;
    case 3: return Jour(l.DatePiece);
    case 4: return l.Reference;
    case 5: return l.Libelle;
    case 6: return directe ? QString() : Quantite(l.Reste);
    case 7: return l.Prise_() ? Quantite(l.Prise) : QString();
    case 8: return FormaterDecimales(l.Prix, 4);
    case 9: return l.Prise_() ? Montant(l.MontantHt()) : QString();
    default: return {};
    }
}

bool TxDialoguePointage::EcrireCellule(int r, int c, const QString& v, QString& message)
{
    if (r < 0 || r >= FLignes.size())
        return false;
    TxLignePointage& l = FLignes[r];
    const bool directe = l.Source == QLatin1String("DIRECTE");
    if (c == 0) {
        const bool coche = !v.isEmpty() && v != QLatin1String("0");
        l.Prise = coche ? (directe ? std::max(1.0, l.Prise) : l.Reste) : 0;
    } else if (c == 7) {
        double q = 0;
        if (!Rogner(v).isEmpty() && !LireNombre(v, q)) {
            message = Traduire("Tapez une quantité.");
            return false;
        }
        if (q < 0) {
            message = Traduire("La quantité prise est positive.");
            return false;
        }
        if (!directe && q > l.Reste + 0.00005) {
            message = Format(Traduire("Il en reste %s à facturer sur cette ligne."), {Quantite(l.Reste)});
            return false;
        }
        l.Prise = q;
    } else {
        return false;
    }
    FTab->Rafraichir();
    FEti->SetTexte(Resume());
    return true;
}

Monnaie TxDialoguePointage::Ecart() const { return FFacture.TotalHt - R::TotalPointe(FLignes); }

QString TxDialoguePointage::Resume() const
{
    const Monnaie pointe = R::TotalPointe(FLignes);
    const Monnaie ecart = Ecart();
    return ecart.EstNul()
               ? Format(Traduire("Pointé %s HT : le document dit %s HT, le compte est bon."), {Montant(pointe), Montant(FFacture.TotalHt)})
               : Format(Traduire("Pointé %s HT, le document dit %s HT : écart de %s. Un écart accepté demande son motif."),
                        {Montant(pointe), Montant(FFacture.TotalHt), Montant(ecart)});
}

void TxDialoguePointage::AjouterArticle()
{
    if (!FTab->ValiderSaisie())
        return;
    if (!SurChoisirArticle) {
        Informer(Traduire("Action « Choisir un article » à brancher."));
        return;
    }
    int32_t id = 0;
    if (!SurChoisirArticle(id, QString(), QString(), Traduire("Article reçu avec la facture")) || id <= 0)
        return;
    try {
        FLignes.push_back(R::LigneDirecte(FFacture.IdTiers, id));
    } catch (const std::exception& e) {
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
        return;
    }
    FTab->SetNbLignes(int(FLignes.size()));
    FTab->Rafraichir();
    FEti->SetTexte(Resume());
}

void TxDialoguePointage::Creer()
{
    if (!FTab->ValiderSaisie())
        return;
    const QString motif = Rogner(FMotif->Texte());
    if (!Ecart().EstNul() && motif.isEmpty()) {
        Alerter(Traduire("Le pointage ne fait pas le HT du document : donnez le motif de l'écart."));
        return;
    }
    try {
        FIdPiece = R::CreerFacture(FFacture.Id, FLignes, motif);
    } catch (const std::exception& e) {
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
        return;
    }
    if (SurDonneesChangees)
        for (const char* cle : {"ACHATS.FACTURES", "ACHATS.BR", "ACHATS.COMMANDES"})
            SurDonneesChangees(QString::fromLatin1(cle));
    FForm->done(mrOk);
}

TxFenetreDialogue* CreerDialoguePointage(const TxFactureRecue& facture, TxDialoguePointage*& etat)
{
    const bool document = facture.EstFE() && !facture.Lignes.isEmpty();
    const int hauteur = document ? 760 : 620;
    TxFenetreDialogue* f = CreerFenetreDialogue(Format(Traduire("Pointer la facture %s"), {facture.Reference}), 1040, hauteur);
    auto* d = new TxDialoguePointage(f, facture);
    etat = d;
    QWidget* c = f;
    AjouterEtiquette(c, facture.Libelle(), 20, 12, 1000, TxRoleTexte::rtTitre);
    AjouterEtiquette(c,
                     Traduire("Cochez ce que facture ce document sur les bons de réception et les commandes ouverts, ou tapez la "
                              "quantité prise. Les lignes directes portent ce qui est arrivé sans eux."),
                     20, 44, 1000, TxRoleTexte::rtFaible);
    int y = 76;
    if (document) {
        auto lignes = std::make_shared<QVector<TxLigneDocument>>(facture.Lignes);
        auto* doc = xPlacer(new TZov_Tableau, c, 20, y, 1000, 140);
        doc->setObjectName(QStringLiteral("Document"));
        doc->SetLignesLibres(false);
        doc->SetLectureSeule(true);
        doc->DefinirColonnes({Fige("REFERENCE", Traduire("Référence"), 140, false), Fige("DESIGNATION", Traduire("Désignation"), 420, false),
                              Fige("QUANTITE", Traduire("Quantité"), 100, true), Fige("PRIX", Traduire("Prix net"), 110, true),
                              Fige("HT", Traduire("HT"), 110, true), Fige("TVA", Traduire("TVA %"), 80, true)});
        doc->OnLireCellule = [lignes](QObject*, int r, int col) -> QString {
            if (r < 0 || r >= lignes->size())
                return {};
            const TxLigneDocument& l = (*lignes)[r];
            switch (col) {
            case 0: return l.Reference;
            case 1: return l.Designation;
            case 2: return Quantite(l.Quantite);
            case 3: return FormaterAuPlus(l.PrixNet, 4);
            case 4: return Montant(l.MontantHt);
            case 5: return FormaterAuPlus(l.TauxTva, 2);
            default: return {};
            }
        };
        doc->SetNbLignes(int(lignes->size()));
        y += 150;
    }
    const int hGrille = hauteur - y - 190;
    d->FTab = xPlacer(new TZov_Tableau, c, 20, y, 1000, hGrille);
    d->FTab->setObjectName(QStringLiteral("Pointage"));
    d->FTab->SetLignesLibres(false);
    d->FTab->SetMessageVide(Traduire("Aucune ligne ouverte de bon de réception ou de commande chez ce fournisseur : "
                                     "ajoutez les articles reçus avec la facture."));
    TxColonneTableau prise = ColonneTableau(QStringLiteral("PRISE"), Traduire("Prise"), 90, ceNombre);
    prise.Decimales = 4;
    prise.Droite = true;
    TxColonneTableau prix = Fige("PRIX", Traduire("Prix net"), 100, true);
    prix.Decimales = 4;
    d->FTab->DefinirColonnes({ColonneTableau(QStringLiteral("COCHE"), QString(), 36, ceCase), Fige("SOURCE", Traduire("Source"), 90, false),
                              Fige("PIECE", Traduire("Document"), 110, false), Fige("DATE", Traduire("Date"), 90, false),
                              Fige("REFERENCE", Traduire("Référence"), 110, false), Fige("LIBELLE", Traduire("Libellé"), 200, false),
                              Fige("RESTE", Traduire("Reste"), 80, true), prise, prix, Fige("HT", Traduire("HT"), 90, true)});
    d->FTab->OnLireCellule = [d](QObject*, int r, int col) { return d->LireCellule(r, col); };
    d->FTab->OnEcrireCellule = [d](QObject*, int r, int col, const QString& v, QString& m) { return d->EcrireCellule(r, col, v, m); };
    d->FEti = xPlacer(new TZov_Etiquette, c, 20, hauteur - 180, 1000, 40);
    d->FEti->SetMultiligne(true);
    d->FMotif = xPlacer(new TZov_Champ, c, 20, hauteur - 134, 1000, 55);
    d->FMotif->setObjectName(QStringLiteral("Motif"));
    d->FMotif->SetTitre(Traduire("Motif de l'écart accepté"));
    d->FMotif->SetLongueurMax(250);
    TZov_Bouton* article = AjouterBouton(c, Traduire("Ajouter un article reçu avec la facture…"), 20, hauteur - 64, 330,
                                         TxGenreBouton::gbSecondaire);
    article->setObjectName(QStringLiteral("AjouterArticle"));
    article->OnClick = [d](QObject*) { d->AjouterArticle(); };
    TZov_Bouton* annuler = AjouterBouton(c, Traduire("Annuler"), 650, hauteur - 64, 110, TxGenreBouton::gbSecondaire);
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* creer = AjouterBouton(c, Traduire("Créer la facture fournisseur"), 770, hauteur - 64, 250, TxGenreBouton::gbPrimaire);
    creer->setObjectName(QStringLiteral("Creer"));
    creer->OnClick = [d](QObject*) { d->Creer(); };
    d->FLignes = R::LignesAPointer(facture.IdTiers);
    R::ProposerPointage(facture, d->FLignes);
    d->FTab->SetNbLignes(int(d->FLignes.size()));
    d->FEti->SetTexte(d->Resume());
    return f;
}

qint64 xPointerFactureRecue(qint64 id)
{
    TxFactureRecue facture;
    try {
        facture = R::Lire(id);
    } catch (const std::exception& e) {
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
        return 0;
    }
    TxDialoguePointage* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialoguePointage(facture, d));
    if (MontrerModal(f.get()) != mrOk)
        return 0;
    return d->FIdPiece;
}

} // namespace zov
