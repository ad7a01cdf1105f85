/*
 * Shows the quote list as SQL statements, column definitions and toolbar actions supplied to a
 * generic list view through overrides. The full statement and the lighter one are built from the
 * same column text and the same FROM clause, so a column added to the shared text reaches both and
 * must also be named in the light column list. A button or menu key arrives in ExecuterAction,
 * which finds the current row and passes its ID_PIECE to the copy, deposit invoice or transfer
 * operation. After a transfer, the view reloads itself and then announces that quotes have
 * changed.
 */
#include "screens/22-document-lists/Devis.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Zones.h"
#include "screens/22-document-lists/PiecesVente.h"
#include "ui/editor/Transformation.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"

#include <QPointer>
#include <QRegularExpression>

namespace zov {

namespace {

// Translates a label and turns it into an SQL literal, ready to sit directly after a THEN.
QString L(const char* texte) { return LitteralSql(Traduire(QString::fromUtf8(texte))); }
const QString CleDevis = QStringLiteral("VENTES.DEVIS");

} // namespace

TxVueDevis::TxVueDevis(QWidget* parent) : TxVueFichier(parent)
{
    // By the time this body runs, virtual calls reach this class's overrides; made from the base
    // constructor they would not. That is why Construire is called here.
    SetTitre(Traduire("Devis"));
    Construire();
}

QString TxVueDevis::NomSingulier() { return Traduire("devis"); }
QString TxVueDevis::NomPluriel() { return Traduire("devis"); }

namespace {

// What both statements read: the quote's columns, its labels and joins.
QString ColonnesDevis()
{
    // Relies on the aliases P, T, U and E set by DepuisDevis. The three labels are substituted in
    // a single arg call, so a translation that happened to contain %2 would not be replaced again.
    // A state outside the three known codes shows its raw code, and a follow-up code without a
    // label in ETATS_SUIVI shows the code itself, or empty text when there is none.
    return QStringLiteral("P.ID_PIECE, ") + TxVuePiecesVente::SqlNumero(QStringLiteral("P"))
           + QStringLiteral(" AS NUMERO, P.NUMERO AS NUMERO_PIECE, P.DATE_PIECE, P.ETAT, CASE P.ETAT WHEN 'BROUILLON' THEN %1 WHEN 'VALIDE' THEN %2 "
                            "WHEN 'TRANSFORME' THEN %3 ELSE P.ETAT END AS ETAT_LIB, ")
                 .arg(L("Brouillon"), L("Enregistré"), L("Transféré"))
           + QStringLiteral("P.SUIVI, COALESCE(E.LIBELLE, P.SUIVI, '') AS SUIVI_LIB, P.SUIVI_LE, T.CODE AS CLIENT, "
                            "P.FACT_NOM AS NOM, P.FACT_CODE_POSTAL AS CODE_POSTAL, P.FACT_VILLE AS VILLE, P.OBJET, "
                            "P.REFERENCE_CLIENT, P.DATE_VALIDITE, P.TOTAL_HT_NET, P.TOTAL_TVA, P.TOTAL_TTC, P.NET_A_PAYER, "
                            "COALESCE(U.NOM, U.CODE, '') AS UTILISATEUR, P.MODIFIE_LE");
}

// The left joins keep a quote that has no user or no follow-up state, while the plain join on
// TIERS requires its customer. The text already ends in a WHERE, so a further condition has to be
// added with AND.
const QString DepuisDevis = QStringLiteral(" FROM PIECES_VENTE P JOIN TIERS T ON T.ID_TIERS = P.ID_TIERS LEFT JOIN UTILISATEURS U "
                                           "ON U.ID_UTILISATEUR = P.ID_UTILISATEUR LEFT JOIN ETATS_SUIVI E ON E.CODE = P.SUIVI "
                                           "WHERE P.TYPE_PIECE = 'DEVCLI'");

// The number shown is the stored one, then ".NN" from the second version:
// what it starts with, the stored number starts with too, or is when the
// text runs into the version (« DE-0012.0 » comes from DE-0012). That
// condition reaches the stored number's index.
QString FiltreNumeroDevis(const QString& filtre, QVariantList& valeurs)
{
    // Returns an empty string, with valeurs untouched, when the text is not one this condition can
    // express: a leading < or !, or a * or ? anywhere. After a leading =, those characters are
    // ordinary text to compare.
    QString t = filtre.trimmed();
    const bool egal = t.startsWith(u'=');
    if (egal)
        t = t.mid(1).trimmed();
    else if (t.startsWith(u'<') || t.startsWith(u'!') || t.contains(u'*') || t.contains(u'?'))
        return {};
    // Covers both a blank filter and a lone "=", since STARTING WITH an empty text would match
    // every number.
    if (t.isEmpty())
        return {};
    // The cast gives the parameter a type of its own, up to 255 characters, instead of leaving it
    // to be inferred from the column.
    const QString valeur = QStringLiteral("CAST(? AS VARCHAR(255))");
    QString sql = QStringLiteral("NUMERO_PIECE ") + (egal ? QStringLiteral("= ") : QStringLiteral("STARTING WITH ")) + valeur;
    valeurs << t;
    // The greedy group cuts at the last dot, and the digits after it may be absent. "DE-0012.02"
    // and "DE-0012." both capture "DE-0012", while "DE-0012" does not match and keeps the single
    // condition.
    static const QRegularExpression version(QStringLiteral("^(.+)\\.[0-9]*$"));
    const QRegularExpressionMatch m = version.match(t);
    if (m.hasMatch()) {
        // The parentheses keep the OR together when the condition is combined with others. Typing
        // "DE-0012.02" gives (NUMERO_PIECE STARTING WITH ? OR NUMERO_PIECE = ?) with the values
        // "DE-0012.02" then "DE-0012"; the values must be appended in the order of the question
        // marks.
        sql = QStringLiteral("(") + sql + QStringLiteral(" OR NUMERO_PIECE = ") + valeur + QStringLiteral(")");
        valeurs << m.captured(1);
    }
    return sql;
}

} // namespace

// Adds to the shared columns two values computed per quote: the count of its ARTICLE lines, other
// line types being left out, and its vehicles' registrations joined by commas. The cast turns the
// result of LIST into a plain text column.
QString TxVueDevis::SqlListe()
{
    const QString sql = QStringLiteral("SELECT ") + ColonnesDevis()
                        + QStringLiteral(", (SELECT COUNT(*) FROM PIECES_VENTE_LIGNES LN WHERE LN.ID_PIECE = P.ID_PIECE AND "
                                         "LN.TYPE_LIGNE = 'ARTICLE') AS NB_LIGNES, CAST((SELECT LIST(PV.IMMATRICULATION, ', ') FROM "
                                         "PIECES_VENTE_VEHICULES PV WHERE PV.ID_PIECE = P.ID_PIECE) AS VARCHAR(1000)) AS "
                                         "IMMATRICULATION")
                        + DepuisDevis;
    return TxZones::SqlAvecZones(QStringLiteral("PIECE_VENTE"), sql, {QStringLiteral("DEVCLI")}, false);
}

// Has the same rows as SqlListe, but without NB_LIGNES and IMMATRICULATION, whose sub-queries
// would run for each quote.
QString TxVueDevis::SqlCles()
{
    return QStringLiteral("SELECT ") + ColonnesDevis()
           + TxZones::ColonnesSql(QStringLiteral("PIECE_VENTE"), QStringLiteral("P"), {QStringLiteral("DEVCLI")}) + DepuisDevis;
}

// Names the columns SqlCles returns, custom zones included. Keep it in step with ColonnesDevis: a
// name listed here but absent from that statement would refer to a column that does not exist
// there.
QStringList TxVueDevis::ColonnesLegeres()
{
    return QStringList{QStringLiteral("ID_PIECE"),     QStringLiteral("NUMERO"),         QStringLiteral("NUMERO_PIECE"),
                       QStringLiteral("DATE_PIECE"),
                       QStringLiteral("ETAT"),         QStringLiteral("ETAT_LIB"),       QStringLiteral("SUIVI"),
                       QStringLiteral("SUIVI_LIB"),    QStringLiteral("SUIVI_LE"),       QStringLiteral("CLIENT"),
                       QStringLiteral("NOM"),          QStringLiteral("CODE_POSTAL"),    QStringLiteral("VILLE"),
                       QStringLiteral("OBJET"),        QStringLiteral("REFERENCE_CLIENT"), QStringLiteral("DATE_VALIDITE"),
                       QStringLiteral("TOTAL_HT_NET"), QStringLiteral("TOTAL_TVA"),      QStringLiteral("TOTAL_TTC"),
                       QStringLiteral("NET_A_PAYER"),  QStringLiteral("UTILISATEUR"),    QStringLiteral("MODIFIE_LE")}
           + TxZones::Colonnes(QStringLiteral("PIECE_VENTE"), {QStringLiteral("DEVCLI")});
}

void TxVueDevis::DefinirColonnes()
{
    // Emptying the source first lets this run again without adding every column twice.
    Source()->ViderColonnes();
    // NUMERO is a computed expression, so its filter goes through FiltreNumeroDevis, which tests
    // the stored NUMERO_PIECE instead.
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Numéro"), tcTexte, 120, true, true)->FiltreIndexe = FiltreNumeroDevis;
    AjouterColonne(QStringLiteral("DATE_PIECE"), Traduire("Date"), tcDate, 100, true, true);
    AjouterColonne(QStringLiteral("ETAT_LIB"), Traduire("État"), tcTexte, 100);
    AjouterColonne(QStringLiteral("SUIVI_LIB"), Traduire("Suivi"), tcTexte, 110);
    AjouterColonne(QStringLiteral("CLIENT"), Traduire("Client"), tcTexte, 160);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 220);
    AjouterColonne(QStringLiteral("CODE_POSTAL"), Traduire("Code postal"), tcTexte, 90);
    AjouterColonne(QStringLiteral("VILLE"), Traduire("Ville"), tcTexte, 140);
    AjouterColonne(QStringLiteral("IMMATRICULATION"), Traduire("Immatriculation"), tcTexte, 130);
    AjouterColonne(QStringLiteral("OBJET"), Traduire("Objet"), tcTexte, 240);
    AjouterColonne(QStringLiteral("TOTAL_HT_NET"), Traduire("HT net"), tcMontant, 110);
    AjouterColonne(QStringLiteral("TOTAL_TVA"), Traduire("TVA"), tcMontant, 100);
    AjouterColonne(QStringLiteral("TOTAL_TTC"), Traduire("TTC"), tcMontant, 110);
    AjouterColonne(QStringLiteral("NET_A_PAYER"), Traduire("Net à payer"), tcMontant, 110);
    AjouterColonne(QStringLiteral("DATE_VALIDITE"), Traduire("Valable jusqu'au"), tcDate, 110);
    AjouterColonne(QStringLiteral("REFERENCE_CLIENT"), Traduire("Réf. client"), tcTexte, 140);
    AjouterColonne(QStringLiteral("NB_LIGNES"), Traduire("Lignes"), tcEntier, 70);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Utilisateur"), tcTexte, 140);
    AjouterColonne(QStringLiteral("MODIFIE_LE"), Traduire("Modifié le"), tcDateHeure, 140);
    // The raw codes stay available beside their translated labels; the greying rules in
    // DispositionStandard test SUIVI, not SUIVI_LIB.
    AjouterColonne(QStringLiteral("ETAT"), Traduire("Code état"), tcTexte, 90, false);
    AjouterColonne(QStringLiteral("SUIVI"), Traduire("Code suivi"), tcTexte, 90, false);
    AjouterColonne(QStringLiteral("SUIVI_LE"), Traduire("Suivi le"), tcDateHeure, 140, false);
    AjouterColonnesZones(QStringLiteral("PIECE_VENTE"), QStringLiteral("DEVCLI"));
}

void TxVueDevis::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // Newest quotes come first, and ID_PIECE settles the order between quotes of the same day, so
    // it does not vary from one load to the next.
    Source()->DefinirTri({{QStringLiteral("DATE_PIECE"), stDecroissant}, {QStringLiteral("ID_PIECE"), stDecroissant}});
    // Comparing the stored code rather than the label keeps the greying independent of the display
    // language.
    for (const char* s : {"ANNULE", "REFUSE", "REMPLACE"})
        GriserSi(Disposition(), QStringLiteral("SUIVI"), QString::fromLatin1(s));
    OptionsStandard(1);
}

void TxVueDevis::AjouterBoutonsApresOuvrir()
{
    AjouterBouton(QStringLiteral("COPIER"), Traduire("Copier"), GlypheCopier, TxGenreBouton::gbSecondaire);
}

void TxVueDevis::AjouterBoutonsActions()
{
    AjouterSeparateur();
    // The button is kept because TransfererCourant places its menu beside it.
    FBtTransferer = AjouterBouton(QStringLiteral("TRANSFERER"), Traduire("Transférer"), GlypheFlecheDroite, TxGenreBouton::gbSecondaire);
    FBtTransferer->SetAvecMenu(true);
    AjouterBouton(QStringLiteral("FACTURE_ACOMPTE"), Traduire("Facture d'acompte"), GlypheDocument, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}

// Returns true once the key is one of the three handled here, even if no row is selected and only
// a message was shown. False means the key was not recognised and nothing was done.
bool TxVueDevis::ExecuterAction(const QString& cle)
{
    const bool copier = cle == QLatin1String("COPIER"), acompte = cle == QLatin1String("FACTURE_ACOMPTE");
    if (!copier && !acompte && cle != QLatin1String("TRANSFERER"))
        return false;
    const int ligne = Grille()->LigneCourante();
    // The current row is checked against the source's count as well, because CleDeLigne needs a
    // row that exists.
    if (ligne < 0 || ligne >= Source()->NbLignes()) {
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("le devis")}));
        return true;
    }
    const qint64 id = CleDeLigne(ligne).toLongLong();
    if (copier)
        xCopierPiece(id, CleDevis);
    else if (acompte)
        xFactureAcompte(id, CleDevis);
    else
        TransfererCourant();
    return true;
}

// Repeats the row check because it is public and can be called without going through
// ExecuterAction. Here a missing row is ignored silently.
void TxVueDevis::TransfererCourant()
{
    const int ligne = Grille()->LigneCourante();
    if (ligne < 0 || ligne >= Source()->NbLignes())
        return;
    // Without the button, the menu is anchored to the view itself.
    QWidget* ancre = FBtTransferer ? static_cast<QWidget*>(FBtTransferer) : this;
    const QPoint p = PointMenu(ancre);
    // The callback may run after this view has been destroyed. The guarded pointer is then null,
    // whereas a captured this would dangle.
    QPointer<TxVueDevis> moi(this);
    xOuvrirMenuTransfert(CleDeLigne(ligne).toLongLong(), CleDevis, p.x(), p.y(), false, [moi] {
        if (!moi)
            return;
        moi->Rafraichir();
        if (SurDonneesChangees)
            SurDonneesChangees(CleDevis);
    });
}

void TxVueDevis::ClicImprimer() { ImprimerDepuisListe(*this); }

bool TxVueDevis::SupprimerCle(const QString& cle) { return SupprimerPieceDeListe(cle, CleDevis); }

} // namespace zov
