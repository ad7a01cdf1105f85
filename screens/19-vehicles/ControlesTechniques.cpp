/*
 * Lists vehicles whose inspection is due and lets the user remind their holders. SqlListe,
 * DefinirColonnes and DispositionStandard describe the list to the base view, and ExecuterAction
 * routes the toolbar keys to the three actions. The mail path reads the row afresh with LireLigne,
 * writes the message with TexteRelanceControle and records the reminder from the mail window's
 * callback once the message is sent. The manual path records the selected vehicles after a
 * confirmation. Both recording paths first ask for the modify right, and both refresh the list
 * once they have recorded.
 */
#include "screens/19-vehicles/ControlesTechniques.h"

#include "core/Connexion.h"
#include "core/ControleTechnique.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "data/reference/Messagerie.h"
#include "data/vehicles/Vehicules.h"
#include "ui/forms/Courriel.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"

#include <QPointer>

#include <memory>

namespace zov {

namespace {
// Both reminder actions ask for the modify right under this key.
const QString CleControles = QStringLiteral("VEHICULES.CONTROLES");
const QString Crlf = QStringLiteral("\r\n");

// RegleCouleur takes the target and the operator last; this wrapper lets the rules below read in
// the order column, operator, value.
void AjouterRegle(TxDispositionListe* d, const QString& colonne, int operateur, const QString& valeur, TColor texte, int cible)
{
    d->AjouterRegle(RegleCouleur(colonne, valeur, texte, cible, operateur));
}
} // namespace

void TexteRelanceControle(const TxLigneControle& ligne, const QString& signature, QString& objet, QString& texte)
{
    // The subject names the vehicle by its plate, or by make and model when the plate is empty.
    const QString v = ligne.Immatriculation.isEmpty() ? ligne.Vehicule : ligne.Immatriculation;
    // The sentence gives both names. With make and model "M X" and no plate, the join is "M X "
    // and Rogner drops the trailing space.
    const QString w = Rogner(ligne.Vehicule + u' ' + ligne.Immatriculation);
    const QString d = ligne.Echeance.isValid() ? ligne.Echeance.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    QString phrase;
    // Codes other than CV and POL get the periodic wording, the same default as the ELSE branch of
    // SqlListe. A new code needs a case in both places.
    if (ligne.Attendu == QLatin1String("CV")) {
        objet = Format(Traduire("Contre-visite de votre véhicule %s"), {v});
        phrase = Format(Traduire("La contre-visite du contrôle technique de votre véhicule %s est à passer au plus tard le %s."), {w, d});
    } else if (ligne.Attendu == QLatin1String("POL")) {
        objet = Format(Traduire("Visite complémentaire pollution de votre véhicule %s"), {v});
        phrase = Format(Traduire("La visite complémentaire pollution de votre véhicule %s est à passer au plus tard le %s."), {w, d});
    } else {
        objet = Format(Traduire("Contrôle technique de votre véhicule %s"), {v});
        phrase = Format(Traduire("Le contrôle technique de votre véhicule %s est à passer au plus tard le %s."), {w, d});
    }
    texte = Traduire("Bonjour,") + Crlf + Crlf + phrase + Crlf + Crlf
            + Traduire("Nous pouvons préparer votre véhicule avant la visite : contactez-nous pour convenir d'un rendez-vous.")
            + Crlf + Crlf + Traduire("Cordialement,");
    // A signature made of spaces counts as empty and adds no line; otherwise it goes on its own
    // line under the closing words.
    const QString s = Rogner(signature);
    if (!s.isEmpty())
        texte += Crlf + s;
}

TxVueControlesTechniques::TxVueControlesTechniques(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Contrôles techniques"));
    // Comes before Construire, so whatever is built or read there finds the rule already applied.
    // Construire is called from this constructor because a virtual call made in the base
    // constructor would not reach the overrides of this class.
    TxVehicules::AppliquerRegleCt();
    Construire();
}

// Adds a computed VISITE column holding the readable name of the expected visit, which
// DefinirColonnes shows in place of the raw code. A null or unknown CT_ATTENDU matches no WHEN and
// takes the periodic label through ELSE.
QString TxVueControlesTechniques::SqlListe()
{
    // The labels follow the loaded language: literals, quotes doubled.
    return QStringLiteral("SELECT V.*,  CASE V.CT_ATTENDU    WHEN 'CV' THEN ") + LitteralSql(LibelleNatureControle(QStringLiteral("CV")))
           + QStringLiteral("    WHEN 'POL' THEN ") + LitteralSql(LibelleNatureControle(QStringLiteral("POL")))
           + QStringLiteral("    ELSE ") + LitteralSql(LibelleNatureControle(QStringLiteral("PER")))
           + QStringLiteral("  END AS VISITE  FROM V_CONTROLES_TECHNIQUES V");
}

void TxVueControlesTechniques::DefinirColonnes()
{
    // Emptied first, so running this method again does not add the columns a second time. The
    // names below must match fields of the view or the VISITE alias from SqlListe.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("IMMATRICULATION"), Traduire("Immatriculation"), tcTexte, 130, true, true);
    AjouterColonne(QStringLiteral("MARQUE"), Traduire("Marque"), tcTexte, 120);
    AjouterColonne(QStringLiteral("MODELE"), Traduire("Modèle"), tcTexte, 140);
    AjouterColonne(QStringLiteral("CLIENT"), Traduire("Client"), tcTexte, 210);
    AjouterColonne(QStringLiteral("CODE_CLIENT"), Traduire("Code client"), tcTexte, 110, false);
    AjouterColonne(QStringLiteral("CODE_POSTAL"), Traduire("Code postal"), tcTexte, 90, false);
    AjouterColonne(QStringLiteral("VILLE"), Traduire("Ville"), tcTexte, 150, false);
    AjouterColonne(QStringLiteral("TELEPHONE"), Traduire("Téléphone"), tcTexte, 120);
    AjouterColonne(QStringLiteral("PORTABLE"), Traduire("Portable"), tcTexte, 120);
    AjouterColonne(QStringLiteral("EMAIL"), Traduire("Courriel"), tcTexte, 200, false);
    AjouterColonne(QStringLiteral("VISITE"), Traduire("Visite attendue"), tcTexte, 190);
    AjouterColonne(QStringLiteral("CT_ECHEANCE"), Traduire("Échéance"), tcDate, 100);
    AjouterColonne(QStringLiteral("JOURS"), Traduire("Jours restants"), tcEntier, 110);
    AjouterColonne(QStringLiteral("DERNIER_CONTROLE"), Traduire("Dernier contrôle"), tcDate, 120);
    AjouterColonne(QStringLiteral("RELANCE_LE"), Traduire("Relancé le"), tcDate, 100);
    AjouterColonne(QStringLiteral("DATE_MEC"), Traduire("1re immatriculation"), tcDate, 150, false);
    AjouterColonne(QStringLiteral("GENRE"), Traduire("Genre"), tcTexte, 80, false);
    AjouterColonne(QStringLiteral("VIN"), Traduire("VIN"), tcTexte, 180, false);
}

void TxVueControlesTechniques::DispositionStandard()
{
    // The base layout is laid down first, then this list's sort, frozen column and colours go on
    // top of it.
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("CT_ECHEANCE"), stCroissant}});
    Disposition()->Options.ColonnesFigees = 1;
    // JOURS counts down to the due date: -1 is a day late and colours the whole row, while 0, due
    // today, is not yet below zero and stays plain.
    AjouterRegle(Disposition(), QStringLiteral("JOURS"), orInferieur, QStringLiteral("0"), Couleurs().Danger, crLigne);
    // A filled reminder date colours its own cell, so an overdue row that was already followed up
    // can be told from one that was not.
    AjouterRegle(Disposition(), QStringLiteral("RELANCE_LE"), orNonVide, QString(), Couleurs().Succes, crCellule);
}

QString TxVueControlesTechniques::NomSingulier() { return Traduire("véhicule"); }
QString TxVueControlesTechniques::NomPluriel() { return Traduire("véhicules"); }

void TxVueControlesTechniques::AjouterBoutonsActions()
{
    AjouterBouton(QStringLiteral("VEHICULE"), Traduire("Ouvrir le véhicule"), GlypheModifier, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("COURRIEL"), Traduire("Courriel…"), GlypheCourriel, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("RELANCE"), Traduire("Noter la relance"), GlypheCoche, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}

// The keys must match those given in AjouterBoutonsActions. A key handled here returns true even
// when the action stopped early, for want of a right or a selection; other keys go to the base
// view.
bool TxVueControlesTechniques::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("VEHICULE"))
        OuvrirVehicule();
    else if (cle == QLatin1String("COURRIEL"))
        EnvoyerRelance();
    else if (cle == QLatin1String("RELANCE"))
        NoterRelances();
    else
        return TxVueFichier::ExecuterAction(cle);
    return true;
}

// Static, so it needs no view. When Ouvrir returns false the caller's structure is left as it was.
bool TxVueControlesTechniques::LireLigne(int32_t id, TxLigneControle& ligne)
{
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_VEHICULE, IMMATRICULATION, MARQUE, MODELE, CLIENT, EMAIL, CT_ECHEANCE, CT_ATTENDU "
        "FROM V_CONTROLES_TECHNIQUES WHERE ID_VEHICULE = :V"));
    q->Lier(QStringLiteral("V"), id);
    if (!q->Ouvrir())
        return false;
    // Reset before filling, so nothing remains from an earlier use of the same structure. The
    // fields are then read by position, 0 to 7, and must follow the order of the SELECT.
    ligne = TxLigneControle();
    ligne.IdVehicule = q->Champ(0).Entier();
    ligne.Immatriculation = q->Champ(1).Texte();
    ligne.Vehicule = Rogner(q->Champ(2).Texte() + u' ' + q->Champ(3).Texte());
    ligne.Client = q->Champ(4).Texte();
    ligne.Courriel = Rogner(q->Champ(5).Texte());
    // A null date becomes an invalid QDate, which TexteRelanceControle tests with isValid before
    // formatting it.
    ligne.Echeance = q->Champ(6).EstNull() ? QDate() : q->Champ(6).Date().VersDate();
    ligne.Attendu = q->Champ(7).Texte();
    return true;
}

void TxVueControlesTechniques::OuvrirVehicule()
{
    const auto id = int32_t(IdCourant());
    // Does nothing without a current row or when no handler is attached to SurOuvrirFiche.
    if (id > 0 && SurOuvrirFiche)
        SurOuvrirFiche(CleFiche(), QString::number(id), QStringLiteral("VEHICULES.FICHIER"));
}

void TxVueControlesTechniques::EnvoyerRelance()
{
    // The checks run in order: right, row, client, address, mail settings. The first that fails
    // ends the action, so the mail window opens with a recipient and a server at hand.
    if (!ExigerDroit(CleControles, dModifier))
        return;
    TxLigneControle l;
    const auto id = int32_t(IdCourant());
    if (id <= 0 || !LireLigne(id, l))
        return;
    if (l.Client.isEmpty()) {
        Informer(TraduirePhrase("Ce véhicule n'a pas de client : personne à prévenir."));
        return;
    }
    if (l.Courriel.isEmpty()) {
        Informer(Format(Traduire("%s n'a pas d'adresse de courriel sur sa fiche. Prévenez-le autrement, puis « Noter la relance »."),
                        {l.Client}));
        return;
    }
    const TxReglagesMessagerie r = TxMessagerie::Reglages(Session().Utilisateur().Id);
    if (r.Serveur.isEmpty()) {
        Informer(TraduirePhrase("La messagerie n'est pas réglée : Paramètres ▸ Messagerie."));
        return;
    }
    TxCourriel c;
    c.Destinataires = {l.Courriel};
    TexteRelanceControle(l, Session().Societe().RaisonSociale, c.Objet, c.Texte);
    // Noted once the message has left, in the dossier it belongs to.
    const QPointer<TxVueControlesTechniques> moi(this);
    // The path is copied before the window opens. The callback compares it with the connection of
    // the moment, since the same vehicle id in another dossier would designate another vehicle.
    const QString dossier = Connexion().Params().Chemin;
    // The lambda holds copies, so it does not depend on this method's locals still existing when
    // the window reports back.
    xSaisirCourriel(r, c, window(), {}, [moi, id, dossier, a = c.Destinataires](const TxIssueCourriel& issue) {
        if (!issue.Envoye)
            return;
        if (!Connexion().EstOuverte() || Connexion().Params().Chemin != dossier) {
            NoterEnvoi(Traduire("La relance est partie, mais le dossier a changé depuis : elle reste à noter."));
            return;
        }
        // The message has already left, so a failure to record must not pass for a failure to
        // send; the user is told exactly that.
        try {
            TxVehicules::NoterRelance(id, QStringLiteral("COURRIEL"), a.join(QStringLiteral(", ")), DateHeure());
        } catch (const std::exception& e) {
            NoterEnvoi(PhraseAvecRaison(Traduire("La relance est partie, mais elle n'est pas notée"), TexteException(e)));
        }
        // The QPointer turns null if the view was destroyed meanwhile. The reminder is recorded
        // either way; the refresh alone is skipped.
        if (moi)
            moi->Rafraichir();
    });
}

void TxVueControlesTechniques::NoterRelances()
{
    if (!ExigerDroit(CleControles, dModifier))
        return;
    const QVector<qint64> ids = IdsChoisis();
    if (ids.isEmpty())
        return;
    const QString question =
        ids.size() == 1 ? Traduire("Noter que le client de ce véhicule a été prévenu aujourd'hui ?")
                        : Format(Traduire("Noter que les clients de ces %d véhicules ont été prévenus aujourd'hui ?"), {QVariant(int(ids.size()))});
    if (!Confirmer(TxPhrase::DuProgramme(question), {}, TxGenreBouton::gbPrimaire))
        return;
    try {
        // The code AUTRE sets these apart from reminders sent by mail, which are stored as
        // COURRIEL. The first exception leaves the loop, and the ids after it are not tried.
        for (qint64 id : ids)
            TxVehicules::NoterRelance(int32_t(id), QStringLiteral("AUTRE"), QString(), DateHeure());
    } catch (const std::exception& e) {
        const TxObjet relances = ids.size() == 1 ? TxObjet::La(Traduire("relance")) : TxObjet::Les(Traduire("relances"));
        MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), relances));
    }
    // Runs after a failure too, so the list shows the reminders recorded before it.
    Rafraichir();
}

} // namespace zov
