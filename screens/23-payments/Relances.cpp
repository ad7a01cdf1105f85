// The dunning letters on screen, their sending, the PDF kept with a sent
// one, the account statement and the recovery indemnity dialog.
#include "screens/23-payments/Relances.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/documents/Ventes.h"
#include "data/reference/AdresseFacturation.h"
#include "report/preview/Passerelle.h"
#include "screens/23-payments/ReglesReglement.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/impression/Imprimantes.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"

#include <QApplication>
#include <QFile>
#include <QPointer>

#include <memory>

namespace zov {

namespace {

// The key under which Preparer, Envoyer and Supprimer ask for their rights, with dCreer, dModifier
// and dSupprimer in turn.
const QString CleEcran = QStringLiteral("FINANCIER.RELANCES_CLIENTS");
const Monnaie Quarante = Monnaie::DepuisEntier(40);

// Shows the wait cursor for the length of a block. Qt stacks override cursors, so each set needs
// its restore; the destructor gives it even when an exception leaves the block, before the catch
// shows its message.
class TxSablier {
public:
    TxSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TxSablier() { QApplication::restoreOverrideCursor(); }
};

QString Jour(DateHeure d) { return TexteDateReglement(d); }
// The text carries no currency symbol, so the sentences that use it add their own "€".
QString Somme(Monnaie m) { return TexteMontantReglement(m); }

// The letters' names: Windows' refused characters become "-".
QString NomRelance(const QString& nom) { return xNomDeFichier(nom, u'-', QStringLiteral("Relance")); }

// The print queue tells the letters apart: "Relance – customer – invoices"
// (a long list ends where the queue's title does).
QString TitreImpression(const TxRelance& r)
{
    // An invoice with several instalments has several lines but is named once: lines of F1, F1 and
    // F2 give "F1, F2". Lines without a number are passed over.
    QStringList pieces;
    for (const TxLigneRelance& l : r.Lignes)
        if (const QString numero = Rogner(l.NumeroPiece); !numero.isEmpty() && !pieces.contains(numero))
            pieces << numero;
    // A blank customer name gives way to the customer's code, so the title still tells whose
    // letter it is.
    QString titre = Traduire("Relance") + QStringLiteral(" – ") + (Rogner(r.NomTiers).isEmpty() ? r.CodeTiers : Rogner(r.NomTiers));
    if (!pieces.isEmpty())
        titre += QStringLiteral(" – ") + pieces.join(QStringLiteral(", "));
    return titre;
}

// A ceFige column for the indemnity table. The title comes already translated; the key goes
// through fromLatin1 and must stay within that character set.
TxColonneTableau Fige(const char* cle, const QString& titre, int largeur, bool droite = false)
{
    TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, ceFige);
    c.Decimales = 2;
    c.Droite = droite;
    return c;
}

} // namespace

// One folder serves both the kept PDFs opened on the desktop and the attachments written for a
// sending.
QString DossierRelances() { return DossierPrive(QStringLiteral("Relances")); }

// ----- Routines other screens call ---------------------------------------------------------

void xOuvrirPdfRelance(qint64 idRelance)
{
    const TxRelance r = TxRelances::Lire(idRelance);
    const QByteArray pdf = TxRelances::Pdf(idRelance);
    // Without a kept PDF nothing is written to disk; the person is told and the letter is not
    // rebuilt from today's data.
    if (pdf.isEmpty()) {
        Informer(TraduirePhrase("Cette relance n'a pas de PDF gardé."));
        return;
    }
    // Level, customer code and day of sending: "Rappel", "C001" and 5 March 2024 give "Rappel C001
    // 2024-03-05.pdf". A letter without a sending date gives an empty third part.
    const QString nom = NomRelance(Format(QStringLiteral("%s %s %s.pdf"),
                                          {r.LibelleNiveau, r.CodeTiers,
                                           r.EnvoyeeLe.EstVide() ? QString()
                                                                 : r.EnvoyeeLe.VersDate().toString(QStringLiteral("yyyy-MM-dd"))}));
    // The program that opens the file runs on its own, so the file stays in the folder after this
    // routine returns.
    const QString chemin = EcrireFichierPrive(DossierRelances(), nom, pdf);
    if (!OuvrirAvecLeBureau(chemin))
        Alerter(Format(Traduire("Aucun programme n'a ouvert %s."), {chemin}));
}

void xImprimerReleveClient(int32_t idTiers)
{
    // SurImprimer is a hook that may be unset; it must be tested before the call, and without it
    // the request ends silently.
    if (idTiers <= 0 || !SurImprimer)
        return;
    TxDemandeImpression d;
    d.TypeEdition = QStringLiteral("RELEVE");
    d.LibelleType = Traduire("Relevé de compte");
    d.Titre = Traduire("Relevé de compte");
    d.Proprietaire = QApplication::activeWindow();
    d.Courriel = TxRelances::CourrielClient(idTiers);
    // For a statement the document is the customer, so his id travels here; Apercu puts the
    // letter's id in the same field for a RELANCE.
    d.Document = QString::number(idTiers);
    SurImprimer(d);
}

// ----- Indemnity ---------------------------------------------------------------------------

TxDialogueIndemnite::TxDialogueIndemnite(TxFenetreDialogue* form) : QObject(form) {}

// The column numbers follow the order given to DefinirColonnes in CreerDialogueIndemnite: moving a
// column there means moving its case here. A row or column out of range reads as empty text.
QString TxDialogueIndemnite::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FLignes.size())
        return {};
    const TxIndemniteProposee& l = FLignes[r];
    switch (c) {
    case 0: return FCoches[r] ? QStringLiteral("1") : QString();
    case 1: return l.NumeroPiece;
    case 2: return Jour(l.DatePiece);
    case 3: return Jour(l.DateEcheance);
    case 4: return Somme(l.Reste);
    case 5: return Format(Traduire("%d j"), {l.Retard});
    default: return {};
    }
}

// Only the tick column takes a write; the rest of the table is for reading. Empty text and "0"
// untick, other text ticks. The summary is redone at once because its count and total depend on
// the ticks.
bool TxDialogueIndemnite::EcrireCellule(int r, int c, const QString& v)
{
    if (r < 0 || r >= FLignes.size() || c != 0)
        return false;
    FCoches[r] = !v.isEmpty() && v != QLatin1String("0");
    FTab->Rafraichir();
    MajResume();
    return true;
}

QString TxDialogueIndemnite::Resume() const
{
    // The total is derived from the ticks and stored nowhere: three ticked invoices give 3 × 40 =
    // 120. Both sentence forms take the same two arguments in the same order.
    const int n = int(std::count(FCoches.begin(), FCoches.end(), true));
    return Format(TraduirePluriel(QStringLiteral("%d facture cochée : une facture provisoire de %s €, hors champ de la TVA, une ligne de "
                                                 "40 € par facture. Chacune ne porte son indemnité qu'une fois."),
                                  QStringLiteral("%d factures cochées : une facture provisoire de %s €, hors champ de la TVA, une ligne de "
                                                 "40 € par facture. Chacune ne porte son indemnité qu'une fois."),
                                  n),
                  {n, Somme(Monnaie::DepuisEntier(n * 40))});
}

void TxDialogueIndemnite::MajResume()
{
    // The table is wired to EcrireCellule before the label is built, so a summary may be asked for
    // while there is no label yet.
    if (FEti)
        FEti->SetTexte(Resume());
}

// Builds the window without showing it. The caller owns the window; the state handed back in etat
// is a QObject child of it and dies with it, so etat must not be used once the window is deleted.
TxFenetreDialogue* CreerDialogueIndemnite(const QVector<TxIndemniteProposee>& lignes, TxDialogueIndemnite*& etat)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire("Facturer les 40 € ?"), 760, 520);
    auto* d = new TxDialogueIndemnite(f);
    etat = d;
    // FLignes and FCoches run in parallel, one tick per invoice, and must be filled before the
    // table gets its callbacks and row count, since both callbacks index them. All invoices start
    // ticked.
    d->FLignes = lignes;
    d->FCoches = QVector<bool>(lignes.size(), true);
    QWidget* c = f;
    AjouterEtiquette(c,
                     Traduire("L'indemnité forfaitaire pour frais de recouvrement (articles L441-10 et D441-5 du code de "
                              "commerce) : 40 € par facture payée en retard, entre professionnels."),
                     20, 12, 720, TxRoleTexte::rtFaible)
        ->SetMultiligne(true);
    d->FTab = xPlacer(new TZov_Tableau, c, 20, 64, 720, 346);
    d->FTab->setObjectName(QStringLiteral("Factures"));
    d->FTab->SetLignesLibres(false);
    TxColonneTableau coche = ColonneTableau(QStringLiteral("COCHE"), QString(), 36, ceCase);
    coche.Decimales = 2;
    d->FTab->DefinirColonnes({coche, Fige("PIECE", Traduire("Facture"), 160), Fige("DATE", Traduire("Date"), 100),
                              Fige("ECHEANCE", Traduire("Échéance"), 100), Fige("RESTE", Traduire("Reste dû"), 120, true),
                              Fige("RETARD", Traduire("Retard"), 90, true)});
    // The callbacks hold d as a bare pointer, which is valid because d lives as long as the
    // window.
    d->FTab->OnLireCellule = [d](QObject*, int r, int col) { return d->LireCellule(r, col); };
    d->FTab->OnEcrireCellule = [d](QObject*, int r, int col, const QString& v, QString&) { return d->EcrireCellule(r, col, v); };
    d->FTab->SetNbLignes(int(lignes.size()));
    d->FEti = xPlacer(new TZov_Etiquette, c, 20, 420, 720, 36);
    d->FEti->setObjectName(QStringLiteral("Resume"));
    d->FEti->SetMultiligne(true);
    d->MajResume();
    // The modal results are the dialog's only answer: xFacturerIndemnite goes on with mrOk and
    // leaves on anything else.
    AjouterBouton(c, Traduire("Annuler"), 380, 464, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    AjouterBouton(c, Traduire("Facturer"), 500, 464, 240, TxGenreBouton::gbSecondaire)->SetModalResult(mrOk);
    return f;
}

// True only when an invoice was created, which callers use to decide on a refresh. Refusals that
// need a word are told here, so a caller adds no message on false.
bool xFacturerIndemnite(int32_t idTiers)
{
    if (idTiers <= 0)
        return false;
    if (!TxRelances::EstProfessionnel(idTiers)) {
        Informer(TraduirePhrase("L'indemnité de recouvrement ne se facture qu'entre professionnels : ce client est un particulier."));
        return false;
    }
    // Both rights are required, to create and to validate invoices; the second is asked for only
    // once the first is granted.
    if (!ExigerDroit(QStringLiteral("VENTES.FACTURES"), dCreer) || !ExigerDroit(QStringLiteral("VENTES.FACTURES"), dValider))
        return false;
    const QVector<TxIndemniteProposee> lignes = TxRelances::IndemnitesProposees(idTiers, DateHeure());
    if (lignes.isEmpty()) {
        Informer(TraduirePhrase("Aucune facture échue de ce client n'attend son indemnité : rien à facturer."));
        return false;
    }
    TxDialogueIndemnite* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueIndemnite(lignes, d));
    qint64 facture = 0;
    // The same window comes back after a refused entry, an empty choice or a failed creation, so
    // the ticks are kept for another try. Only a creation that succeeds or an answer other than
    // mrOk ends the loop, the latter with facture still 0.
    while (MontrerModal(f.get()) == mrOk) {
        // A cell still being edited must reach FCoches before the ticks are read below; if the
        // table refuses it, the dialog is shown again.
        if (!d->FTab->ValiderSaisie())
            continue;
        QVector<qint64> ids;
        for (int i = 0; i < d->FLignes.size(); ++i)
            if (d->FCoches[i])
                ids.push_back(d->FLignes[i].IdPiece);
        if (ids.isEmpty()) {
            Alerter(TraduirePhrase("Rien n'est coché."));
            continue;
        }
        try {
            facture = TxRelances::FacturerIndemnite(idTiers, ids);
            break;
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("La facturation"), TxObjet::L(Traduire("indemnité de recouvrement"))));
        }
    }
    // The window goes before the invoice opens. From here d points to a deleted object and must
    // not be read.
    f.reset();
    if (facture <= 0)
        return false;
    // The other screens hear of the new invoice before it is opened.
    if (SurDonneesChangees)
        SurDonneesChangees(QStringLiteral("VENTES.FACTURES"));
    OuvrirPieceVente(facture);
    return true;
}

// ----- The letters -------------------------------------------------------------------------

TxVueRelancesClients::TxVueRelancesClients(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Relances clients"));
    // Called in this constructor and not in the base one: while the base is being built, a virtual
    // call does not reach the overrides of this class.
    Construire();
}

QString TxVueRelancesClients::Sql()
{
    // The translated words become part of the query text, so each is turned into an SQL literal
    // first; a French apostrophe would otherwise end the string early.
    const auto L = [](const char* t) { return LitteralSql(Traduire(t)); };
    // The state comes twice: ETAT in the person's language for reading, ETAT_CODE raw for the
    // colour rules, which must not depend on a translation. NET stops at zero: 100 due with 30 to
    // deduct gives 70, with 120 to deduct gives 0. The LEFT JOINs keep a letter whose level or
    // user is no longer found; its customer must exist.
    return QStringLiteral("SELECT R.ID_RELANCE, R.ETAT AS ETAT_CODE, IIF(R.ETAT = 'ENVOYEE', ") + L("Envoyée") + QStringLiteral(", ")
           + L("Préparée")
           + QStringLiteral(") AS ETAT, T.CODE AS CLIENT, COALESCE(") + SqlAdresseFacturation(QStringLiteral("T.ID_TIERS"))
           + QStringLiteral(", T.CODE) AS NOM, "
                            "R.NIVEAU AS NIVEAU_NUM, COALESCE(N.LIBELLE, '') AS NIVEAU, R.MONTANT, R.A_DEDUIRE, "
                            "IIF(R.MONTANT > R.A_DEDUIRE, R.MONTANT - R.A_DEDUIRE, 0) AS NET, "
                            "(SELECT COUNT(*) FROM RELANCES_CLIENTS_LIGNES L WHERE L.ID_RELANCE = R.ID_RELANCE) AS NB_ECHEANCES, "
                            "(SELECT MAX(L.RETARD) FROM RELANCES_CLIENTS_LIGNES L WHERE L.ID_RELANCE = R.ID_RELANCE) AS RETARD, "
                            "R.PREPAREE_LE, R.ENVOYEE_LE, CASE R.MOYEN WHEN 'COURRIEL' THEN ")
           + L("Courriel") + QStringLiteral(" WHEN 'COURRIER' THEN ") + L("Courrier")
           + QStringLiteral(" ELSE '' END AS MOYEN, R.DESTINATAIRE, R.NOTE, U.NOM AS UTILISATEUR "
                            "FROM RELANCES_CLIENTS R JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS "
                            "LEFT JOIN NIVEAUX_RELANCE N ON N.NIVEAU = R.NIVEAU "
                            "LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = R.ID_UTILISATEUR");
}

void TxVueRelancesClients::DefinirColonnes()
{
    // Emptied first so that a second call does not add the columns twice. The names below must
    // match the aliases of Sql().
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("ETAT"), Traduire("État"), tcTexte, 90, true, true);
    AjouterColonne(QStringLiteral("CLIENT"), Traduire("Client"), tcTexte, 160, true, true);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 220);
    AjouterColonne(QStringLiteral("NIVEAU"), Traduire("Niveau"), tcTexte, 130);
    AjouterColonne(QStringLiteral("NB_ECHEANCES"), Traduire("Échéances"), tcEntier, 100);
    AjouterColonne(QStringLiteral("RETARD"), Traduire("Retard (j)"), tcEntier, 80);
    AjouterColonne(QStringLiteral("MONTANT"), Traduire("Échu"), tcMontant, 110);
    AjouterColonne(QStringLiteral("A_DEDUIRE"), Traduire("À déduire"), tcMontant, 100);
    AjouterColonne(QStringLiteral("NET"), Traduire("Net à régler"), tcMontant, 110);
    AjouterColonne(QStringLiteral("MOYEN"), Traduire("Envoyée par"), tcTexte, 100);
    AjouterColonne(QStringLiteral("ENVOYEE_LE"), Traduire("Envoyée le"), tcDateHeure, 140);
    AjouterColonne(QStringLiteral("DESTINATAIRE"), Traduire("Destinataire"), tcTexte, 200);
    AjouterColonne(QStringLiteral("PREPAREE_LE"), Traduire("Préparée le"), tcDateHeure, 140, false);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Par"), tcTexte, 140, false);
    AjouterColonne(QStringLiteral("NOTE"), Traduire("Note"), tcTexte, 200, false);
    // Kept beside the label because the standard sort works on the level's number, as the colour
    // rules work on ETAT_CODE.
    AjouterColonne(QStringLiteral("NIVEAU_NUM"), Traduire("Numéro du niveau"), tcEntier, 90, false);
    AjouterColonne(QStringLiteral("ETAT_CODE"), Traduire("Code état"), tcTexte, 90, false);
}

void TxVueRelancesClients::DispositionStandard()
{
    // The base layout comes first; the sort and the colours are then set over it.
    TxVueFichier::DispositionStandard();
    // Latest preparation first, and within one preparation time the highest level first. The level
    // is compared by number, since its label would sort by alphabet.
    Source()->DefinirTri({{QStringLiteral("PREPAREE_LE"), stDecroissant}, {QStringLiteral("NIVEAU_NUM"), stDecroissant}});
    GriserSi(Disposition(), QStringLiteral("ETAT_CODE"), QStringLiteral("ENVOYEE"));
    Disposition()->AjouterRegle(RegleCouleur(QStringLiteral("ETAT_CODE"), QStringLiteral("PREPAREE"), Couleurs().Accent, crCellule));
}

QString TxVueRelancesClients::NomSingulier() { return Traduire("relance"); }
QString TxVueRelancesClients::NomPluriel() { return Traduire("relances"); }

void TxVueRelancesClients::AjouterBoutonsActions()
{
    // The keys given to the buttons here and to the documents in DocumentsImprimables are those
    // ExecuterAction compares; a key changed on one side only falls through to the base class.
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("ENVOYER"), Traduire("Envoyer…"), GlypheCourriel, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("INDEMNITE"), Traduire("Indemnité de 40 €…"), GlypheBanque, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}

QVector<TxDocumentImprimable> TxVueRelancesClients::DocumentsImprimables()
{
    return {{QStringLiteral("APERCU"), Traduire("La lettre de relance")},
            {QStringLiteral("RELEVE"), Traduire("Le relevé de compte du client")}};
}


// Fills r only when it returns true; with no current row it tells the person and leaves r alone.
// The letter is read through TxRelances, with its lines, and not from the columns of the grid.
bool TxVueRelancesClients::LireCourante(TxRelance& r)
{
    const qint64 id = IdCourant();
    if (id <= 0) {
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("la relance")}));
        return false;
    }
    r = TxRelances::Lire(id);
    return true;
}

// True means the key was handled here, even if the person then cancelled or had no row chosen.
// Unknown keys get the base class's answer.
bool TxVueRelancesClients::ExecuterAction(const QString& cle)
{
    TxRelance r;
    if (cle == QLatin1String("NOUVEAU") || cle == QLatin1String("PREPARER"))
        Preparer();
    else if (cle == QLatin1String("APERCU") || cle == QLatin1String("OUVRIR"))
        Apercu();
    else if (cle == QLatin1String("ENVOYER"))
        Envoyer();
    else if (cle == QLatin1String("SUPPRIMER"))
        Supprimer();
    else if (cle == QLatin1String("INDEMNITE")) {
        // The letter only serves to find the customer: the indemnity covers all his proposed
        // invoices, not just those of this letter. The list is read again only if an invoice came
        // out of it.
        if (LireCourante(r) && xFacturerIndemnite(r.IdTiers))
            Rafraichir();
    } else if (cle == QLatin1String("RELEVE")) {
        if (LireCourante(r))
            xImprimerReleveClient(r.IdTiers);
    } else
        return TxVueFichier::ExecuterAction(cle);
    return true;
}

void TxVueRelancesClients::Preparer()
{
    if (!ExigerDroit(CleEcran, dCreer))
        return;
    // Only active levels count here, while Envoyer loads the inactive ones too: a letter prepared
    // at a level since switched off can still be sent.
    if (TxNiveauxRelance::Liste(true).isEmpty()) {
        Informer(TraduirePhrase("Aucun niveau de relance n'est actif : Financier ▸ Niveaux de relance."));
        return;
    }
    int n = 0;
    try {
        TxSablier sablier;
        n = TxRelances::Preparer(DateHeure());
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La préparation"), TxObjet::Les(Traduire("relances"))));
        return;
    }
    // Refreshed before the message, so that the new letters already stand in the list behind it.
    Rafraichir();
    if (n == 0)
        Informer(TraduirePhrase("Aucun client n'est à relancer aujourd'hui."));
    else
        Informer(Format(TraduirePluriel(QStringLiteral("%d relance préparée : regardez-la, puis Envoyer."),
                                        QStringLiteral("%d relances préparées : regardez-les, puis Envoyer."), n),
                        {n}));
}

void TxVueRelancesClients::Apercu()
{
    TxRelance r;
    if (!LireCourante(r))
        return;
    // A sent letter is shown as it left, from its kept PDF; only a prepared one goes through the
    // print preview, built from current data.
    if (r.EstEnvoyee()) {
        xOuvrirPdfRelance(r.Id);
        return;
    }
    if (!SurImprimer)
        return;
    TxDemandeImpression d;
    d.TypeEdition = QStringLiteral("RELANCE");
    d.LibelleType = Traduire("Relance");
    d.Titre = Format(QStringLiteral("%s - %s"), {r.LibelleNiveau, r.NomTiers});
    d.Proprietaire = QApplication::activeWindow();
    d.Courriel = TxRelances::CourrielClient(r.IdTiers);
    d.Document = QString::number(r.Id);
    SurImprimer(d);
}

// Searches FNiveaux, which Envoyer loads before its first use. An unknown level gives an otherwise
// default one with the number set, so its blank subject makes PreparerUne fall back on the label
// kept in the letter.
TxNiveauRelance TxVueRelancesClients::NiveauDe(int32_t niveau) const
{
    for (const TxNiveauRelance& n : FNiveaux)
        if (n.Niveau == niveau)
            return n;
    TxNiveauRelance vide;
    vide.Niveau = niveau;
    return vide;
}

// Two outcomes: false when the letter was printed and is already marked as sent, true when lettre
// is filled and the message still has to go, unmarked. An exception concerns this letter alone;
// Envoyer notes it and takes the next one.
bool TxVueRelancesClients::PreparerUne(const TxRelance& r, const QString& courriel, TxLettreCourriel& lettre)
{
    // A letter that no longer matches its instalments leaves no trace outside.
    const QString difference = TxRelances::Verifier(r.Id);
    if (!difference.isEmpty())
        throw EZov(difference + u' ' + Traduire("Préparez de nouveau les relances."));
    const TxNiveauRelance niveau = NiveauDe(r.Niveau);
    const QString objet = Rogner(niveau.ObjetCourriel).isEmpty() ? r.LibelleNiveau : niveau.ObjetCourriel;
    if (courriel.isEmpty()) {
        // Printing comes before marking, so a print that throws leaves the letter prepared. The
        // bytes returned by the print are the ones kept.
        const QByteArray pdf = ImprimerDocument(QStringLiteral("RELANCE"), r.Id, niveau.Modele, TitreImpression(r));
        TxRelances::MarquerEnvoyee(r.Id, QStringLiteral("COURRIER"), QString(), objet, pdf);
        ++FImprimees;
        return false;
    }
    // Declared outside the try so that the catch can find the files already written.
    QStringList jointes;
    try {
        const QString dossier = DossierRelances();
        const QByteArray pdf = report::PdfDocument(QStringLiteral("RELANCE"), r.Id, niveau.Modele);
        jointes << EcrireFichierPrive(dossier, NomRelance(Format(QStringLiteral("%s %s.pdf"), {r.LibelleNiveau, r.CodeTiers})), pdf);
        if (niveau.JoindreFactures) {
            QVector<qint64> jointesPieces;
            for (const TxLigneRelance& l : r.Lignes) {
                // An invoice is attached once however many instalments the letter claims: lines
                // for pieces 12, 12, 0 and 15 attach 12 and 15. A line without a piece has nothing
                // to attach.
                if (l.IdPiece <= 0 || jointesPieces.contains(l.IdPiece))
                    continue;
                jointesPieces.push_back(l.IdPiece);
                const QByteArray doc = report::PdfDocument(TxPiecesVente::TypeEdition(l.TypePiece), l.IdPiece, 0);
                jointes << EcrireFichierPrive(
                    dossier, NomRelance(Format(QStringLiteral("%s %s.pdf"), {TxPiecesVente::LibelleType(l.TypePiece), l.NumeroPiece})),
                    doc);
            }
        }
        lettre.Envoi.Reglages = FReglages;
        lettre.Envoi.Courriel.Destinataires = {courriel};
        lettre.Envoi.Courriel.Objet = objet;
        lettre.Envoi.Courriel.Texte = niveau.TexteCourriel;
        lettre.Envoi.Courriel.PiecesJointes = jointes;
        lettre.Envoi.Libelle = Format(Traduire("%s à %s"), {objet, r.NomTiers});
        // The bytes attached are carried along, so that marking after the sending keeps exactly
        // the letter the customer received.
        lettre.Pdf = pdf;
        return true;
    } catch (...) {
        // A failure halfway, on the second invoice for instance, removes the files written before
        // it; the exception then goes on to Envoyer.
        for (const QString& f : jointes)
            QFile::remove(f);
        throw;
    }
}

// Runs in three steps: the choice is filtered and confirmed, each letter is printed or turned into
// a message, then the messages go to the background run. Its callbacks do the marking and the
// final report, so they work on shared data and not on this object's fields.
void TxVueRelancesClients::Envoyer()
{
    if (!ExigerDroit(CleEcran, dModifier))
        return;
    QVector<TxRelance> relances;
    // Each letter is read again, so one sent since the list was loaded is dropped instead of going
    // out twice.
    for (qint64 id : IdsChoisis()) {
        TxRelance r = TxRelances::Lire(id);
        if (!r.EstEnvoyee())
            relances.push_back(r);
    }
    if (relances.isEmpty()) {
        Informer(TraduirePhrase("Choisissez une ou plusieurs relances préparées : celles qui sont envoyées le restent."));
        return;
    }
    FNiveaux = TxNiveauxRelance::Liste(false);
    FReglages = TxMessagerie::Reglages(Session().Utilisateur().Id);
    QStringList adresses;
    int m = 0;
    for (const TxRelance& r : relances) {
        // Without a mail server the address is left empty for all, and an empty address is what
        // sends a letter by post. An entry is added even then, because adresses shares its indexes
        // with relances.
        const QString a = FReglages.Serveur.isEmpty() ? QString() : TxRelances::CourrielClient(r.IdTiers);
        adresses << a;
        if (!a.isEmpty())
            ++m;
    }
    const int p = int(relances.size()) - m;
    // Five letters of which three have an address read as 5 to send, 3 by e-mail and 2 to print.
    // Nothing is printed, sent or marked before this answer.
    if (!Confirmer(Format(TraduirePluriel(QStringLiteral("Envoyer %d relance : %d par courriel, %d à imprimer pour le courrier "
                                                         "(client sans adresse, ou messagerie non réglée) ? Elle garde son PDF ; "
                                                         "envoyée, elle ne change plus."),
                                          QStringLiteral("Envoyer %d relances : %d par courriel, %d à imprimer pour le courrier "
                                                         "(client sans adresse, ou messagerie non réglée) ? Chacune garde son "
                                                         "PDF ; envoyée, elle ne change plus."),
                                          m + p),
                          {m + p, m, p}),
                   {}, TxGenreBouton::gbDanger))
        return;
    // PreparerUne only adds to this count, so a previous run's figure must be cleared.
    FImprimees = 0;
    // What the run's end needs once the screen may be closed: held here.
    struct TxSuiviRelances {
        QVector<TxRelance> Relances;
        QStringList Adresses;
        QVector<TxLettreCourriel> Lettres;
        QVector<bool> Indemnite; // per letter: its level proposes the recovery fee
        QVector<int> Indemnites; // indexes of the letters whose customer is asked
        QString Erreurs;
        int ParCourriel = 0, Imprimees = 0;
        QString Dossier; // the letters' dossier: none is marked in another
    };
    // Shared by all the callbacks below: the last one to go frees it, which may be long after this
    // method has returned.
    auto suivi = std::make_shared<TxSuiviRelances>();
    suivi->Relances = relances;
    suivi->Adresses = adresses;
    // Worked out now, because the levels belong to the screen and it may be closed when a message
    // leaves.
    for (const TxRelance& r : relances)
        suivi->Indemnite << NiveauDe(r.Niveau).ProposerIndemnite;
    suivi->Dossier = Connexion().Params().Chemin;
    // Called once a letter has left, by post or by e-mail. A customer is asked only once: if
    // letters 0 and 2 go to the same one, only index 0 is kept.
    const auto envoyee = [suivi](int i) {
        const TxRelance& r = suivi->Relances[i];
        if (!suivi->Indemnite[i])
            return;
        for (int j : suivi->Indemnites)
            if (suivi->Relances[j].IdTiers == r.IdTiers)
                return;
        suivi->Indemnites.push_back(i);
    };
    // Each failure starts with its own line break, so the texts can be put straight after the
    // heading sentence in bilan.
    const auto echec = [suivi](int i, const QString& texte) {
        suivi->Erreurs += QStringLiteral("\r\n") + Format(QStringLiteral("%s : %s"), {suivi->Relances[i].CodeTiers, texte});
    };
    // The letters by post are marked at once; those by e-mail leave off the
    // main thread while the person works, each marked as soon as its
    // message has gone.
    QVector<TxEnvoiCourriel> messages;
    {
        TxSablier sablier;
        // The try stands inside the loop: a letter that fails is noted and the following ones
        // still go.
        for (int i = 0; i < relances.size(); ++i) {
            TxLettreCourriel l;
            // Messages are numbered apart from letters: if letter 0 goes by post and letter 1 by
            // e-mail, message 0 carries Index 1.
            l.Index = i;
            try {
                if (PreparerUne(relances[i], adresses[i], l)) {
                    // messages and Lettres grow together, so the message number given to Apres
                    // finds its letter in Lettres.
                    messages << l.Envoi;
                    suivi->Lettres << l;
                } else {
                    envoyee(i);
                }
            } catch (const std::exception& e) {
                echec(i, TexteException(e));
            }
        }
    }
    suivi->Imprimees = FImprimees;
    // Reads the counts when called, not when created, so it must be called after the last letter
    // is settled. Three by e-mail and two printed give 5 sent, 3 by e-mail, 2 printed.
    const auto bilan = [suivi]() -> QString {
        const int envoyees = suivi->ParCourriel + suivi->Imprimees;
        if (!suivi->Erreurs.isEmpty())
            return Format(TraduirePluriel(QStringLiteral("%d relance envoyée ; celles-ci ne sont pas parties :"),
                                          QStringLiteral("%d relances envoyées ; celles-ci ne sont pas parties :"), envoyees),
                          {envoyees})
                   + suivi->Erreurs;
        return Format(TraduirePluriel(QStringLiteral("%d relance envoyée : "), QStringLiteral("%d relances envoyées : "), envoyees)
                          + Traduire("%d par courriel, ")
                          + TraduirePluriel(QStringLiteral("%d imprimée."), QStringLiteral("%d imprimées."), suivi->Imprimees),
                      {envoyees, suivi->ParCourriel, suivi->Imprimees});
    };
    // Becomes null when the screen is destroyed; Fin tests it before refreshing.
    const QPointer<TxVueRelancesClients> moi(this);
    // With nothing to send by e-mail there is no run to wait for: the report and the indemnity
    // question come at once.
    if (messages.isEmpty()) {
        Rafraichir();
        if (!suivi->Erreurs.isEmpty())
            Alerter(TxPhrase::DuProgramme(bilan()));
        else
            Informer(TxPhrase::DuProgramme(bilan()));
        FacturerIndemnites(suivi->Relances, suivi->Indemnites);
        return;
    }
    TxOptionsEnvoi o;
    o.Apres = [suivi, envoyee, echec](int k, const TxIssueCourriel& issue) -> QString {
        const TxLettreCourriel& l = suivi->Lettres[k];
        const TxRelance& r = suivi->Relances[l.Index];
        // A message that failed or was stopped leaves its letter unmarked, so it stays prepared
        // and can be chosen again.
        if (!issue.Envoye) {
            echec(l.Index, issue.Arrete ? Traduire("arrêtée avant son envoi : elle reste à envoyer") : issue.Erreur);
            return {};
        }
        // Sent: marked in its own dossier, never in the one opened since.
        if (!Connexion().EstOuverte() || Connexion().Params().Chemin != suivi->Dossier) {
            const QString t = Traduire("partie, mais le dossier a changé depuis : elle reste à marquer envoyée");
            echec(l.Index, t);
            return t;
        }
        // Here the message has already gone, so a failure to mark is worded apart from a failure
        // to send: sending the letter again would reach the customer twice.
        try {
            TxRelances::MarquerEnvoyee(r.Id, QStringLiteral("COURRIEL"), suivi->Adresses[l.Index], l.Envoi.Courriel.Objet, l.Pdf);
            ++suivi->ParCourriel;
            envoyee(l.Index);
            return {};
        } catch (const std::exception& e) {
            echec(l.Index, TexteException(e));
            return PhraseAvecRaison(Traduire("partie, mais non marquée envoyée"), TexteException(e));
        }
    };
    o.Fin = [suivi, bilan, moi](const QVector<TxIssueCourriel>&) {
        if (moi)
            moi->Rafraichir();
        NoterEnvoi(bilan());
        // The indemnity is billed in the dossier that is open, so no follow-up is offered when
        // that is no longer the one of the letters.
        if (suivi->Indemnites.isEmpty() || Connexion().Params().Chemin != suivi->Dossier)
            return TxSuiteEnvoi();
        // Asked when the person chooses, never in the middle of his work.
        return TxSuiteEnvoi{Traduire("Indemnités de recouvrement…"),
                            [suivi] { TxVueRelancesClients::FacturerIndemnites(suivi->Relances, suivi->Indemnites); }};
    };
    xEnvoyerCourriels(Traduire("Envoi des relances"), messages, o);
    // The run copies the PDFs it sends.
    for (const TxLettreCourriel& l : suivi->Lettres)
        for (const QString& f : l.Envoi.Courriel.PiecesJointes)
            QFile::remove(f);
    // Shows the posted letters as sent straight away; those by e-mail appear so when Fin refreshes
    // again.
    Rafraichir();
}

// Uses no screen, being called by class name from the end of a run whose screen may be closed.
// indemnites holds indexes into relances, not ids.
void TxVueRelancesClients::FacturerIndemnites(const QVector<TxRelance>& relances, const QVector<int>& indemnites)
{
    QStringList creees;
    for (int i : indemnites) {
        const TxRelance& r = relances[i];
        // Asked of the data at this moment, not at the sending: a customer whose invoices have had
        // their indemnity in between has none left and is skipped without a question.
        const QVector<TxIndemniteProposee> proposees = TxRelances::IndemnitesProposees(r.IdTiers, DateHeure());
        if (proposees.isEmpty())
            continue;
        // Two late invoices give 2 × 40 = 80. A refusal passes to the next customer and does not
        // end the round.
        if (!Confirmer(Format(TraduirePluriel(QStringLiteral("%s : facturer l'indemnité de recouvrement de 40 € pour %d facture en "
                                                             "retard, soit %s € ? La facture se crée provisoire."),
                                              QStringLiteral("%s : facturer l'indemnité de recouvrement de 40 € pour %d factures en "
                                                             "retard, soit %s € ? La facture se crée provisoire."),
                                              int(proposees.size())),
                              {r.NomTiers, int(proposees.size()), Somme(Monnaie::DepuisEntier(40 * proposees.size()))}), {}, TxGenreBouton::gbPrimaire))
            continue;
        // One customer's failure is shown and the others are still billed.
        try {
            QVector<qint64> ids;
            for (const TxIndemniteProposee& pr : proposees)
                ids.push_back(pr.IdPiece);
            const qint64 facture = TxRelances::FacturerIndemnite(r.IdTiers, ids);
            // The creation returns only an id, so the number to show is read back from the
            // invoice.
            creees << Format(QStringLiteral("%s : %s"),
                             {r.NomTiers, Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(NUMERO) FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                                                     {QVariant::fromValue(facture)}, QString())});
        } catch (const std::exception& e) {
            MontrerException(e, {},
                             EchecDe(Traduire("La facturation"),
                                     TxObjet::L(Format(Traduire("indemnité de recouvrement de %s"), {r.NomTiers}))));
        }
    }
    // The other screens are told once for the whole round, and only if at least one invoice was
    // made.
    if (!creees.isEmpty()) {
        if (SurDonneesChangees)
            SurDonneesChangees(QStringLiteral("VENTES.FACTURES"));
        Informer(TxPhrase::DuProgramme(Traduire("Factures d'indemnité créées, provisoires (Ventes ▸ Factures) :") + QStringLiteral("\r\n")
                 + creees.join(QStringLiteral("\r\n"))));
    }
}

void TxVueRelancesClients::Supprimer()
{
    if (!ExigerDroit(CleEcran, dSupprimer))
        return;
    const QVector<qint64> ids = IdsChoisis();
    if (ids.isEmpty())
        return;
    const int n = int(ids.size());
    if (!Confirmer(Format(TraduirePluriel(QStringLiteral("Supprimer cette relance préparée ? « Préparer » la refera si elle est due."),
                                          QStringLiteral("Supprimer ces %d relances préparées ? « Préparer » les refera si elles "
                                                         "sont dues."),
                                          n),
                          {n}), {}, TxGenreBouton::gbDanger))
        return;
    // Counts the deletions that went through; fewer than n means some letters were kept, which is
    // then said in a single message.
    int supprimees = 0;
    for (qint64 id : ids) {
        // Each deletion stands alone, so a letter that is refused does not stop the ones after it.
        try {
            TxRelances::Supprimer(id);
            ++supprimees;
        } catch (const std::exception&) {
            // a sent letter stays: said once below
        }
    }
    Rafraichir();
    if (supprimees < n)
        Informer(TraduirePhrase("Les relances envoyées restent : elles sont l'historique du client."));
}

} // namespace zov
