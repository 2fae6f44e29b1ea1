# file: classroom/answer_key.cpp
# what: an exchange titled with the step's row twice ("výměna řádků 2 a 2")
s/    return title + "výměna řádků " + k + " a " + std::to_string(step.ExchangedWith) +/    return title + "výměna řádků " + k + " a " + k +/
