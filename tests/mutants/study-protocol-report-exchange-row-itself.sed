# file: study/protocol_report.cpp
# what: the text protocol names the exchange with the pivot column twice
s/      AppendNumber(out, step.ExchangedWith);/      AppendNumber(out, step.Column);/
