-- Types a counting loop at the caret. The clipboard keeps what it held.
QZ_Type("for (int i = 0; i < count; ++i) {\r\n",
        "}")
