// The identifier rule and the pain.001.001.09 writer of the credit-transfer
// unit: no database here.
#include "screens/24-banking/data/Prelevements.h"
#include "screens/24-banking/data/Virements.h"

#include <algorithm>

namespace zov {

// Builds the text of a credit-transfer file in memory: the caller hands over the batch, the
// debtor's account and the supplier payments, and gets back one XML string whose elements are
// written in the order the message requires. Count and control sum come from the payments passed
// in, not from the batch's own Nb and Montant, so the headers agree with the transactions listed
// under them. The identifier filter serves the payment block and the end-to-end references, while
// names and remittance text go through TexteSepa.
QString IdentifiantVirement(const QString& texte)
{
    QString r;
    r.reserve(std::min<qsizetype>(texte.size(), 35));
    for (QChar c : texte) {
        // Accented letters, spaces and slashes are dropped, not replaced: "Facture é-12/b" gives
        // "Facture-12b". Text without one accepted character gives an empty result.
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            r += c;
        // The limit counts kept characters, so dropped ones do not use it up.
        if (r.size() == 35)
            break;
    }
    return r;
}

QString EcrirePain001(const TxLotVirement& lot, const QString& debiteur, const QString& ibanDebiteur, const QString& bicDebiteur,
                      const QVector<TxGroupeVirement>& virements)
{
    using sepa::Balise;

    // Summed before any writing because the control sum stands ahead of the transactions.
    Monnaie total;
    for (const TxGroupeVirement& v : virements)
        total += v.Montant;
    const QString nombre = QString::number(virements.size());
    const QString controle = MontantSepa(total);
    const QString nomDebiteur = TexteSepa(debiteur, 70);

    QString x;
    x.reserve(1024 + virements.size() * 600);
    x += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    x += QStringLiteral("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.09\" "
                        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n");
    x += QStringLiteral("<CstmrCdtTrfInitn>\n");
    x += QStringLiteral("<GrpHdr>");
    Balise(x, QStringLiteral("MsgId"), lot.IdMessage);
    Balise(x, QStringLiteral("CreDtTm"), DateHeureSepa(MaintenantSepa()));
    Balise(x, QStringLiteral("NbOfTxs"), nombre);
    Balise(x, QStringLiteral("CtrlSum"), controle);
    x += QStringLiteral("<InitgPty>");
    Balise(x, QStringLiteral("Nm"), nomDebiteur);
    x += QStringLiteral("</InitgPty></GrpHdr>\n");

    x += QStringLiteral("<PmtInf>");
    // The suffix is added before the cut: 33 characters become 35 with "-1", while an identifier
    // of 35 stays at 35 without it.
    Balise(x, QStringLiteral("PmtInfId"), (IdentifiantVirement(lot.IdMessage) + QStringLiteral("-1")).left(35));
    Balise(x, QStringLiteral("PmtMtd"), QStringLiteral("TRF"));
    // False asks the bank for one booking per transfer instead of one for the whole batch.
    Balise(x, QStringLiteral("BtchBookg"), QStringLiteral("false"));
    Balise(x, QStringLiteral("NbOfTxs"), nombre);
    Balise(x, QStringLiteral("CtrlSum"), controle);
    x += QStringLiteral("<PmtTpInf><SvcLvl>");
    Balise(x, QStringLiteral("Cd"), QStringLiteral("SEPA"));
    x += QStringLiteral("</SvcLvl></PmtTpInf><ReqdExctnDt>");
    Balise(x, QStringLiteral("Dt"), DateSepa(lot.DateExecution));
    x += QStringLiteral("</ReqdExctnDt><Dbtr>");
    Balise(x, QStringLiteral("Nm"), nomDebiteur);
    x += QStringLiteral("</Dbtr><DbtrAcct><Id>");
    Balise(x, QStringLiteral("IBAN"), ibanDebiteur);
    x += QStringLiteral("</Id></DbtrAcct><DbtrAgt>");
    sepa::BaliseEtablissement(x, bicDebiteur);
    x += QStringLiteral("</DbtrAgt>");
    Balise(x, QStringLiteral("ChrgBr"), QStringLiteral("SLEV"));
    x += u'\n';

    for (const TxGroupeVirement& v : virements) {
        x += QStringLiteral("<CdtTrfTxInf><PmtId>");
        Balise(x, QStringLiteral("EndToEndId"), IdentifiantVirement(v.Reference));
        x += QStringLiteral("</PmtId><Amt><InstdAmt Ccy=\"EUR\">");
        x += MontantSepa(v.Montant);
        x += QStringLiteral("</InstdAmt></Amt>");
        // The whole agent block is left out without a BIC, since an empty BICFI element would not
        // be valid.
        if (!v.Bic.isEmpty()) {
            x += QStringLiteral("<CdtrAgt><FinInstnId>");
            Balise(x, QStringLiteral("BICFI"), v.Bic);
            x += QStringLiteral("</FinInstnId></CdtrAgt>");
        }
        x += QStringLiteral("<Cdtr>");
        Balise(x, QStringLiteral("Nm"), TexteSepa(v.Nom, 70));
        x += QStringLiteral("</Cdtr><CdtrAcct><Id>");
        Balise(x, QStringLiteral("IBAN"), v.Iban);
        x += QStringLiteral("</Id></CdtrAcct><RmtInf>");
        Balise(x, QStringLiteral("Ustrd"), TexteSepa(v.Libelle, 140));
        x += QStringLiteral("</RmtInf></CdtTrfTxInf>\n");
    }
    x += QStringLiteral("</PmtInf>\n");
    x += QStringLiteral("</CstmrCdtTrfInitn>\n");
    x += QStringLiteral("</Document>\n");
    return x;
}

} // namespace zov
